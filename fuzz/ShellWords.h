// A strict reader of POSIX shell text as the plain words of one simple command.
#ifndef VAXIL_FUZZ_SHELLWORDS_H
#define VAXIL_FUZZ_SHELLWORDS_H

#include <string>
#include <vector>

// Splits text into words and removes their quoting as /bin/sh does. False when
// the text could do anything but give plain words: an expansion, a glob, a
// redirection or operator, a comment, a reserved word or an assignment in
// command position, a line continuation, an open quote, or a zero byte.
bool readShellWords(const std::string& text, std::vector<std::string>& words);

#endif
