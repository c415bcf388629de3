/*
 * Command-line entry point. It generates the whole instrument archive in memory, then writes it to
 * the given path. It exits with 2 on wrong arguments and 1 if writing fails.
 */
#include "tools/sounds/KitGenerator.h"

#include <fstream>
#include <iostream>

// Usage: plim_make_instrument <output instr.qva>
int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: plim_make_instrument <output instr.qva>\n";
        return 2;
    }

    const auto bytes = KitGenerator::archive();
    std::ofstream out (argv[1], std::ios::binary | std::ios::trunc);
    out.write (reinterpret_cast<const char*> (bytes.data()), static_cast<std::streamsize> (bytes.size()));
    if (! out)
    {
        std::cerr << "could not write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
