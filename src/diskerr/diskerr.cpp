#include "diskerr/diskerr.h"

// Not built yet: the handler records nothing.
CritErrorRecord critError;
void InstallCritErrorHandler() { critError = CritErrorRecord{}; }
void CritErrorHandler(const CritErrorRegs&) {}
char AskRetryAbandon() { return ' '; }
