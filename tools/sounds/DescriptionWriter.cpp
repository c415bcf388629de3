/*
 * Formats the pad list as JSON text by hand, one keyset per pad in catalogue order.
 */
#include "tools/sounds/DescriptionWriter.h"

#include <iomanip>
#include <sstream>

namespace
{
// Titles and paths are plain upper-case words, slashes and underscores: nothing to escape.
std::string quoted (const std::string& text)
{
    return "\"" + text + "\"";
}
} // namespace

std::string DescriptionWriter::write (const std::vector<PadSound>& pads)
{
    std::ostringstream json;
    // The one-decimal fixed format affects floating-point values only; the index i is still
    // written as an integer.
    json << std::fixed << std::setprecision (1);
    json << "{\n"
         << "  \"instrument_name\": \"Plim\",\n"
         << "  \"author\": \"Mossvalen\",\n"
         << "  \"keysets\": [\n";
    for (size_t i = 0; i < pads.size(); ++i)
    {
        json << "    { \"title\": " << quoted (pads[i].title)
             << ", \"path\": " << quoted (pads[i].path)
             << ", \"midi_key\": " << i
             << ", \"overlap\": " << PadCatalogue::overlap << " }"
             << (i + 1 < pads.size() ? ",\n" : "\n");
    }
    json << "  ]\n}\n";
    return json.str();
}
