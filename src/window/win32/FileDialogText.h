#pragma once
// The texts that the common file dialogs take and give, in the forms the dialogs want:
// the filter list, the default extension, the name the dialog opens with, and the
// selection it writes back. Texts are bytes in the ANSI code page; code page 932
// double-byte characters are stepped over whole, so a trail byte is never taken for a
// "|" or a backslash.
#include <cstddef>
#include <string>
#include <vector>

// "description|pattern|description|pattern" as the dialog's filter: each piece ended by
// a NUL byte and the list by one more. A description without its pattern is left out;
// an empty filter gives an empty text (no filter at all).
std::string DialogFilterText(const std::string& filter);

// The default extension as listed for the window ("*.exe") as the dialog wants it
// ("exe"): without "*." or ".". "*.*", "*" or nothing give an empty text (none): the
// dialog would otherwise append the pattern itself and make names like "x.*.e".
std::string DialogDefaultExtension(const std::string& listed);

// `name` with ".extension" appended when its file name has no extension at all (no "."
// in it) and an extension is given: what the dialog is to do when none was typed, done
// once more after it for dialogs that leave it out where the file does not exist.
std::string NameWithDefaultExtension(const std::string& name, const std::string& extension);

// What the name box shows when the dialog opens in `folder`: with no folder, `fileName`
// as it is (its own folder is then where the dialog opens); the bare file name when
// `fileName` lies in `folder`; else nothing, so the dialog stays in `folder`.
std::string DialogInitialName(const std::string& fileName, const std::string& folder);

// The full names in the name buffer after OK. One name: the buffer holds its full name.
// Several: the folder, then each name, each ended by a NUL, the list by one more NUL;
// a name is joined to the folder with one backslash (none added when the folder ends in
// one), except a name that is already full (beginning with a backslash, or longer than
// three bytes with ":\" as its second and third bytes).
std::vector<std::string> DialogSelectedNames(const char* buffer, std::size_t size);
