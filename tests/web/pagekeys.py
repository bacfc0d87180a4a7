"""Key-script words pressed on the page's keyboard through the DevTools
protocol, as a person would press them: the page's own key handling runs."""

# word: (code, key, text, modifiers); CDP modifiers: Alt 1, Ctrl 2, Shift 8.
NAMED = {
    "Enter": ("Enter", "Enter", "\r", 0),
    "Esc": ("Escape", "Escape", None, 0),
    "Space": ("Space", " ", " ", 0),
    "Backspace": ("Backspace", "Backspace", None, 0),
    "Tab": ("Tab", "Tab", None, 0),
    "Up": ("ArrowUp", "ArrowUp", None, 0),
    "Down": ("ArrowDown", "ArrowDown", None, 0),
    "Left": ("ArrowLeft", "ArrowLeft", None, 0),
    "Right": ("ArrowRight", "ArrowRight", None, 0),
    "Home": ("Home", "Home", None, 0),
    "End": ("End", "End", None, 0),
    "PgUp": ("PageUp", "PageUp", None, 0),
    "PgDn": ("PageDown", "PageDown", None, 0),
    "F1": ("F1", "F1", None, 0),
    "Ctrl-C": ("KeyC", "c", None, 2),
}


def press_words(browser, words):
    for word in words.split():
        if word.startswith("type:"):
            for c in word[5:]:
                press_char(browser, c)
        elif word in NAMED:
            code, key, text, modifiers = NAMED[word]
            browser.press(code, key, text, modifiers)
        elif len(word) == 1:
            press_char(browser, word)
        else:
            raise ValueError(f"no key for {word!r}")


def press_char(browser, c):
    if c.isalpha():
        code = "Key" + c.upper()
    elif c.isdigit():
        code = "Digit" + c
    else:
        raise ValueError(f"no key for {c!r}")
    browser.press(code, c, c, 8 if c.isupper() else 0)
