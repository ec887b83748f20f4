#pragma once
#include <clocale>
#include <string>

namespace velmoor {

// Switches the whole locale for the life of the object and puts the previous one back.
class LocaleScope {
public:
    explicit LocaleScope(const char* name)
    {
        const char* old = std::setlocale(LC_ALL, nullptr);
        previous = old ? old : "C";
        active = std::setlocale(LC_ALL, name) != nullptr;
    }
    ~LocaleScope() { std::setlocale(LC_ALL, previous.c_str()); }
    LocaleScope(const LocaleScope&) = delete;
    LocaleScope& operator=(const LocaleScope&) = delete;

    bool Active() const { return active; }

private:
    std::string previous;
    bool active = false;
};

}  // namespace velmoor
