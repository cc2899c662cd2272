# Reads CTest's JUnit files (one per build directory) and prints, for `make test`, one
# line per failing test followed by the part of its output that tells why, and one line
# per skipped test with its reason (once for every build that skipped it for the same
# reason). The counts go to the file named by the variable counts: "PASSED FAILED SKIPPED".
# Usage: awk -v counts=FILE -f tests/report-results.awk BUILD/test-results.xml...
function unescaped(text) {
    gsub(/&lt;/, "<", text)
    gsub(/&gt;/, ">", text)
    gsub(/&quot;/, "\"", text)
    gsub(/&apos;/, "'", text)
    gsub(/&amp;/, "\\&", text)
    return text
}

function attribute(line, name,    start, rest) {
    start = index(line, " " name "=\"")
    if (start == 0)
        return ""
    rest = substr(line, start + length(name) + 3)
    return unescaped(substr(rest, 1, index(rest, "\"") - 1))
}

function buildOf(file) {
    sub(/\/[^\/]*$/, "", file)
    sub(/.*\//, "", file)
    return file "/"
}

# The lines between gtest's RUN and FAILED lines of the test, or all of them.
function printFailure(    first, last, i, limit) {
    first = 1
    last = outputLines
    for (i = 1; i <= outputLines; ++i) {
        if (output[i] ~ /^\[ RUN      \]/ && first == 1)
            first = i + 1
        if (output[i] ~ /^\[  FAILED  \] / && i >= first) {
            last = i - 1
            break
        }
    }
    limit = 150
    for (i = first; i <= last && i < first + limit; ++i)
        print "    " output[i]
    if (last - first + 1 > limit)
        print "    ... " (last - first + 1 - limit) " more lines in " resultsFile
}

# gtest's reason: the lines after "FILE:LINE: Skipped" up to the SKIPPED line.
function skipReason(    i, reason, inReason) {
    for (i = 1; i <= outputLines; ++i) {
        if (output[i] ~ /^\[  SKIPPED \] /)
            break
        if (inReason)
            reason = reason (reason == "" ? "" : " ") output[i]
        if (output[i] ~ /: Skipped$/)
            inReason = 1
    }
    return reason == "" ? "no reason given" : reason
}

# CTest's word for the failure: its failure message (such as Timeout) when it gives one.
function failureLabel() {
    if (failureMessage != "")
        return failureMessage
    if (skippedMessage != "")
        return skippedMessage
    return status == "fail" ? "failed" : status
}

function finishTestcase(    key, reason) {
    if (status == "run") {
        ++passed
    } else if (status == "notrun" && skippedMessage == "SKIP_REGULAR_EXPRESSION_MATCHED") {
        reason = skipReason()
        key = name SUBSEP reason
        if (!(key in skipBuilds)) {
            skipOrder[++skips] = key
            skipName[key] = name
            skipText[key] = reason
            skipBuilds[key] = build
        } else {
            skipBuilds[key] = skipBuilds[key] " " build
        }
        ++skipped
    } else if (status == "disabled") {
        ++disabledCount
    } else {
        ++failed
        print "FAILED " build " " name " (" failureLabel() ", " time " s)"
        printFailure()
    }
}

FNR == 1 {
    build = buildOf(FILENAME)
    resultsFile = FILENAME
}

/^\t<testcase / {
    name = attribute($0, "name")
    status = attribute($0, "status")
    time = attribute($0, "time")
    time = sprintf("%.1f", time)
    failureMessage = skippedMessage = ""
    outputLines = 0
    inOutput = 0
    next
}

/^\t\t<failure / { failureMessage = attribute($0, "message"); next }
/^\t\t<skipped / { skippedMessage = attribute($0, "message"); next }

/^\t\t<system-out>/ {
    inOutput = 1
    sub(/^\t\t<system-out>/, "")
}

inOutput {
    line = $0
    if (sub(/<\/system-out>$/, "", line))
        inOutput = 0
    if (line != "" || inOutput)
        output[++outputLines] = unescaped(line)
    next
}

/^\t<\/testcase>/ { finishTestcase() }

END {
    for (i = 1; i <= skips; ++i)
        print "SKIPPED " skipName[skipOrder[i]] " (" skipBuilds[skipOrder[i]] "): " skipText[skipOrder[i]]
    print passed + 0, failed + 0, skipped + 0 > counts
}
