// A scheme against the card's files as the shell sees them under /mnt/sd: where
// its application is found, and which files its extension lists.
#ifndef VAXIL_TOOLS_CARDCHECK_H
#define VAXIL_TOOLS_CARDCHECK_H

#include <string>

#include "tools/check/ReportWriter.h"

class Scheme;
class SchemeCatalogue;

class CardCheck {
public:
    // The catalogue walks the card at walkedRoot, a path ending in "/mnt/sd" (so that
    // application values match as on the console); pcRoot is the card folder the
    // author named, "" when none was given.
    CardCheck(SchemeCatalogue& catalogue, const std::string& walkedRoot, const std::string& pcRoot);

    bool given() const { return !pcRoot.empty(); }
    // Where the card is and how many files it holds.
    std::string description() const;
    // The application of a scheme the shell shows.
    void reportApplication(ReportWriter& report, const Scheme& scheme) const;
    // Why the shell leaves a scheme out, or that it cannot be told without a card.
    void reportMissingApplication(ReportWriter& report, const Scheme& scheme) const;
    // How many files the extension lists, and why none when none. A scheme the shell
    // does not show has a problem here only when its extension is itself mistaken.
    void reportExtension(ReportWriter& report, const Scheme& scheme, bool shown) const;

private:
    struct OtherCase {
        unsigned int count = 0;
        std::string example;  // the first such name
    };

    // "/mnt/sd/..." for a path of the walked card, and the same file's path on this PC.
    std::string consolePath(const std::string& walkedPath) const;
    std::string pcPath(const std::string& walkedPath) const;
    OtherCase namesInOtherCase(const std::string& extension) const;
    // Why the extension cannot be what the author meant (a pattern, a trailing blank,
    // another letter case than the card's files), or "".
    std::string mistakeIn(const std::string& extension, const OtherCase& other) const;

    SchemeCatalogue& catalogue;
    std::string::size_type walkedPrefix;  // the length of walkedRoot before "/mnt/sd"
    std::string pcRoot;
};

#endif
