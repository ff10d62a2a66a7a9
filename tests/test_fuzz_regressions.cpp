// Replays the inputs the fuzzers were seeded with and every finding they
// made (kept under fixtures/fuzz/TARGET once fixed) through the same entry
// the fuzzer runs, so a fixed crash cannot come back unnoticed. An input
// passes when the reader survives it and keeps its promises; the readers'
// own tests check the results of the notable ones.
#include "fuzz/entries/fuzz_targets.h"

#include "data/audit_cache.h"
#include "data/data_cache.h"
#include "extradata/extra_document_index.h"
#include "launch/rom_audit_cache.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>

namespace vexa::fuzz {
namespace {

QStringList inputs_of(const QString &folder)
{
    QStringList files;
    QDirIterator it(folder, QDir::Files);
    while (it.hasNext())
        files.append(it.next());
    files.sort();
    return files;
}

const QString findings_root = QStringLiteral(VEXA_FIXTURES_DIR "/fuzz");
const QString seeds_root = QStringLiteral(VEXA_FUZZ_SEEDS_DIR);

class FuzzRegressions : public testing::TestWithParam<std::string>
{
};

TEST_P(FuzzRegressions, KeptInputsPass)
{
    const FuzzTarget *target = find_fuzz_target(QString::fromStdString(GetParam()));
    ASSERT_NE(target, nullptr);
    QStringList files = inputs_of(seeds_root + QLatin1Char('/') + QLatin1String(target->name))
                        + inputs_of(findings_root + QLatin1Char('/') + QLatin1String(target->name));
    // VEXA_FUZZ_REPLAY names the folder where the fuzzers grow their corpora
    // (one folder per target). Replayed under valgrind, a corpus shows
    // writes the sanitizers cannot see, such as those Qt's own code makes
    // into a buffer the program sized wrong.
    const QString grown = qEnvironmentVariable("VEXA_FUZZ_REPLAY");
    if (!grown.isEmpty())
        files += inputs_of(grown + QLatin1Char('/') + QLatin1String(target->name));
    ASSERT_FALSE(files.isEmpty()) << "the fuzzer of " << target->name << " has no seed";
    for (const QString &path : files) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(path);
        const QByteArray bytes = file.readAll();
        const auto problem = target->run(reinterpret_cast<const std::uint8_t *>(bytes.constData()),
                                         static_cast<std::size_t>(bytes.size()));
        EXPECT_FALSE(problem) << qPrintable(path) << ": " << qPrintable(problem.value_or(QString()));
    }
}

std::vector<std::string> target_names()
{
    std::vector<std::string> names;
    for (const FuzzTarget &target : fuzz_targets())
        names.emplace_back(target.name);
    return names;
}

INSTANTIATE_TEST_SUITE_P(Readers, FuzzRegressions, testing::ValuesIn(target_names()),
                         [](const testing::TestParamInfo<std::string> &info) { return info.param; });

// A folder of findings named after no fuzzer would never be replayed.
TEST(FuzzRegressionFolders, EveryFolderBelongsToATarget)
{
    for (const QString &root : {findings_root, seeds_root}) {
        for (const QString &name : QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            EXPECT_NE(find_fuzz_target(name), nullptr) << qPrintable(root + QLatin1Char('/') + name);
    }
}

// The cache seeds are whole files in the layout the program writes today. A
// seed of an older layout is refused at its version field, so the fuzzer
// would spend its time on the refusal and never reach the payload: when a
// layout changes, these seeds are remade (vexa_bench parse-mame / parse-sl
// --save for the data cache, --save-audit for the audit file; vexa_bench
// audit --save-results for the kept results).
TEST(FuzzSeeds, CacheSeedsAreInTodaysLayout)
{
    struct Kind
    {
        const char *target;
        bool (*reads)(const QByteArray &);
    };
    const Kind kinds[] = {
        {"data_cache", [](const QByteArray &b) { return decode_data_set(b).has_value(); }},
        {"available_cache", [](const QByteArray &b) { return decode_id_set(b).has_value(); }},
        {"document_index_cache", [](const QByteArray &b) { return extra_document_index::decode(b).has_value(); }},
        {"audit_records", [](const QByteArray &b) { return decode_audit_records(b).has_value(); }},
        {"kept_audit", [](const QByteArray &b) { return decode_kept_audit(b).has_value(); }},
    };
    for (const Kind &kind : kinds) {
        const QStringList files = inputs_of(seeds_root + QLatin1Char('/') + QLatin1String(kind.target));
        EXPECT_FALSE(files.isEmpty()) << kind.target;
        for (const QString &path : files) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << qPrintable(path);
            EXPECT_TRUE(kind.reads(file.readAll())) << qPrintable(path) << " is no cache of today's layout";
        }
    }
}

} // namespace
} // namespace vexa::fuzz
