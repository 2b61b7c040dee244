// The parser reference: pugixml parsing a file's bytes in place, the way it
// is fastest. The file is read and copied into the buffer the parser owns
// before the clock starts, so the figure is the parse alone, as the system's
// own figure (its parse of bytes already in memory) is.
//
// Usage: reference_xml_parse FILE   prints the milliseconds and the node count

#include <pugixml.hpp>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: reference_xml_parse FILE\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.eof() && in.fail()) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    void *buffer = pugi::get_memory_allocation_function()(bytes.size());
    std::memcpy(buffer, bytes.data(), bytes.size());
    pugi::xml_document doc;
    const auto start = std::chrono::steady_clock::now();
    const pugi::xml_parse_result result = doc.load_buffer_inplace_own(buffer, bytes.size());
    const auto end = std::chrono::steady_clock::now();
    if (!result) {
        std::fprintf(stderr, "pugixml: %s\n", result.description());
        return 1;
    }
    struct Counter : pugi::xml_tree_walker
    {
        size_t count = 0;
        bool for_each(pugi::xml_node &) override
        {
            ++count;
            return true;
        }
    } counter;
    doc.traverse(counter);
    std::printf("%.3f %zu\n", std::chrono::duration<double, std::milli>(end - start).count(), counter.count);
    return 0;
}
