@echo off
rem khosob-lab-start: serves the tests of this folder to the browsers of the
rem room with khosob-lab.exe, and opens the board once the server is up.
rem The window shows the addresses to type on the candidates' computers and
rem the PIN of the board; Ctrl-C or closing the window ends the server, and
rem the records written stay in RESULTS.
setlocal
cd /d "%~dp0"
set port=8080
if not "%KHOSOB_LAB_PORT%"=="" set port=%KHOSOB_LAB_PORT%
rem The board opens two seconds later, in a window of its own, so that the
rem server is listening by then.
start "" /b cmd /c "ping -n 3 127.0.0.1 >nul & start "" http://127.0.0.1:%port%/board"
rem The server's lines in Thai, as the menu entry on Linux has them; its
rem first line stays as scripts read it.
set LANGUAGE=th
khosob-lab.exe --listen 0.0.0.0:%port% .
echo.
pause
