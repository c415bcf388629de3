#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One row of a parameter table. Minimum, maximum and default are 32-bit values read as
// float for float rows and as int32 for integer and choice rows.
struct ParameterSpec
{
    enum Kind : std::int32_t { floatKind = 0, integerKind = 1, choiceKind = 2 };

    union Value
    {
        float asFloat;
        std::int32_t asInt;
    };

    std::int32_t index = 0;
    std::int32_t kind = floatKind;
    Value minimum {};
    Value maximum {};
    Value defaultValue {};
    std::string name;
    std::string unit;
    std::string description;
    std::vector<std::string> choices;

    float minimumValue() const noexcept { return read (minimum); }
    float maximumValue() const noexcept { return read (maximum); }
    float defaultAsFloat() const noexcept { return read (defaultValue); }

private:
    float read (Value v) const noexcept { return kind == floatKind ? v.asFloat : (float) v.asInt; }
};

float toNormalised (const ParameterSpec& spec, float value) noexcept;
float fromNormalised (const ParameterSpec& spec, float fraction) noexcept;
