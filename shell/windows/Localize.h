#pragma once
class Form;

// Puts the language texts on a window: every "fra", "lbl", "cmd" and "opt"
// control with a Tag takes the text of window number + Tag; the caption key
// (item 0000) gives the window's title.
void LocalizzaForm(Form& form, int windowNumber);
