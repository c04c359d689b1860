#pragma once
// A sound file that cannot be read or decoded; the message names the file and the reason.

#include <stdexcept>
#include <string>

namespace fw {

class AudioError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace fw
