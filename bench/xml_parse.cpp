// Reading speed of the XML library on a generated measurement file of 100,000
// entities, in MB/s (10^6 bytes of file per second), median of several runs:
// LoadFromText on a string already in memory, LoadFromBytes on the file's
// bytes in memory (what LoadFromFile does after reading: UTF-8 check, line
// breaks, parsing), and the whole LoadFromFile with structuring.
// When the build found pugixml (QUORIMET_HAVE_PUGIXML), the same bytes are
// parsed by it in the same run as the reference.
//
// Usage: bench_xml_parse [entities] [runs]

#include "bench_util.h"

#include "xml/my_xml_node_list.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

#ifdef QUORIMET_HAVE_PUGIXML
#include <pugixml.hpp>
#endif

namespace {

// A measurement file as the measurement programs write it: declaration,
// DOCTYPE comment, root, header with the product, then one element per
// entity with key attributes and child elements holding counts.
QByteArray measurementFile(int entities)
{
    QByteArray out;
    out.reserve(qsizetype(entities) * 330);
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!--DOCTYPE CLASS_ENTITY SYSTEM \"Class_Entity.xsd\"-->\n"
           "<CLASS_ENTITY>\n"
           "  <HEADER Product=\"BENCHMRK\" Version=\"2.1\" Date=\"2024-05-17\"/>\n";
    const char *kinds[] = {"Class", "Interface", "Component", "UseCase"};
    const char *types[] = {"Normal", "Abstract", "Boundary", "Control"};
    for (int i = 0; i < entities; ++i) {
        const QByteArray n = QByteArray::number(i);
        out += "  <ENTITY Name=\"Entity" + n + "\" Entity=\"" + kinds[i % 4] + "\" EType=\"" + types[(i / 4) % 4]
               + "\" EName=\"com.example.module" + QByteArray::number(i % 97) + ".Entity" + n + "\">\n";
        out += "    <LOC>" + QByteArray::number((i * 37) % 5000 + 10) + "</LOC>\n";
        out += "    <NOM>" + QByteArray::number(i % 41) + "</NOM>\n";
        out += "    <NOA>" + QByteArray::number(i % 23) + "</NOA>\n";
        out += "    <CPLX>" + QByteArray::number((i % 100) / 10.0, 'f', 2) + "</CPLX>\n";
        out += "    <DESC>Generated entity number " + n + " of the benchmark</DESC>\n";
        out += "    <NOTES/>\n";
        out += "  </ENTITY>\n";
    }
    out += "</CLASS_ENTITY>\n";
    return out;
}

double mbPerSecond(qsizetype bytes, double ms)
{
    return ms > 0 ? (double(bytes) / 1e6) / (ms / 1e3) : 0.0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int entities = argc > 1 ? std::max(1, atoi(argv[1])) : 100000;
    const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 7;

    const QByteArray bytes = measurementFile(entities);
    const QString text = QString::fromUtf8(bytes);
    QTemporaryDir tmp;
    const QString path = tmp.filePath(QStringLiteral("measurement.xml"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    std::printf("measurement file: %d entities, %.1f MB, LF line breaks; median of %d runs\n", entities,
                bytes.size() / 1e6, runs);

    int nodes = 0;
    quorimet::TMyXMLNodeList list;
    const double textMs = medianMs(runs, [&] {
        list.LoadFromText(text, false);
        nodes = list.Count();
    });
    const double bytesMs = medianMs(runs, [&] { list.LoadFromBytes(bytes, false); });
    int elements = 0;
    const double fileMs = medianMs(runs, [&] {
        list.LoadFromFile(path, true);
        elements = list.Count();
    });
    list.Clear();

    std::printf("%-46s%8.1f MB/s  (%.1f ms, %d nodes)\n", "TMyXMLNodeList LoadFromText (string):",
                mbPerSecond(bytes.size(), textMs), textMs, nodes);
    std::printf("%-46s%8.1f MB/s  (%.1f ms)\n", "TMyXMLNodeList LoadFromBytes (file content):",
                mbPerSecond(bytes.size(), bytesMs), bytesMs);
    std::printf("%-46s%8.1f MB/s  (%.1f ms, %d elements)\n", "TMyXMLNodeList LoadFromFile + Structure:",
                mbPerSecond(bytes.size(), fileMs), fileMs, elements);

#ifdef QUORIMET_HAVE_PUGIXML
    const double pugiMs = medianMs(runs, [&] {
        pugi::xml_document doc;
        const pugi::xml_parse_result result = doc.load_buffer(bytes.constData(), size_t(bytes.size()));
        if (!result)
            std::fprintf(stderr, "pugixml: %s\n", result.description());
    });
    size_t pugiNodes = 0;
    {
        pugi::xml_document doc;
        doc.load_buffer(bytes.constData(), size_t(bytes.size()));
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
        pugiNodes = counter.count;
    }
    const double pugiFileMs = medianMs(runs, [&] {
        pugi::xml_document doc;
        doc.load_file(path.toLocal8Bit().constData());
    });
    const double pugiRate = mbPerSecond(bytes.size(), pugiMs);
    const double ownRate = mbPerSecond(bytes.size(), bytesMs);
    std::printf("%-46s%8.1f MB/s  (%.1f ms, %zu nodes)\n", "pugixml load_buffer (reference):", pugiRate, pugiMs,
                pugiNodes);
    std::printf("%-46s%8.1f MB/s  (%.1f ms)\n", "pugixml load_file (reference):",
                mbPerSecond(bytes.size(), pugiFileMs), pugiFileMs);
    std::printf("%-46s%8.2f\n", "reference / own, bytes in memory:", ownRate > 0 ? pugiRate / ownRate : 0.0);
    std::printf("%-46s%8.2f\n", "reference / own, whole file:",
                fileMs > 0 ? mbPerSecond(bytes.size(), pugiFileMs) / mbPerSecond(bytes.size(), fileMs) : 0.0);
#else
    std::printf("pugixml reference: not measured (pugixml was not found when the build was configured)\n");
#endif
    return 0;
}
