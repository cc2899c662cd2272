// The program the shell hands over to: set by start-up, a scheme or the system menu.
#ifndef VAXIL_CORE_PENDINGLAUNCH_H
#define VAXIL_CORE_PENDINGLAUNCH_H

#include <string>
#include <vector>

struct LaunchRequest {
    std::string workingDirectory;
    std::string program;
    std::vector<std::string> argumentList;  // without the program itself
};

// What runs when the shell hands over; replaced only through setPendingLaunch.
extern LaunchRequest pendingLaunch;

void setPendingLaunch(const std::string& workingDirectory, const std::string& program,
                      const std::vector<std::string>& argumentList);

#endif
