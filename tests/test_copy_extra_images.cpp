/*
 * Runs the picture copy against folders and zip archives built in a scratch folder, then compares
 * the output tree with the expected one. Sources come from configuration keys: "snap_path" names
 * folders and "titles.zip_path" an archive, and the part before the suffix becomes the output
 * subfolder. The cases cover name matching, targets that already exist, software lists, damaged
 * archives and an empty request. Since archive members hold their own names as content, a copied
 * file shows which member it came from.
 */
#include "core/global_static.h"
#include "data/copy_extra_images.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <zip.h>

#include <gtest/gtest.h>

using namespace vexa;

namespace {

void write_file(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    // A failed ASSERT leaves only this helper; the calling test carries on with the failure
    // recorded.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray read_file(const QString &path)
{
    QFile file(path);
    // A missing file and an empty one both give empty bytes, so callers compare with content that
    // is not empty.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Builds an archive whose members hold their own names as content.
void make_zip(const QString &path, const QStringList &members)
{
    int error = 0;
    // ZIP_TRUNCATE replaces an archive already at this path, which lets a test build the same one
    // again in a loop.
    zip_t *archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(archive, nullptr);
    for (const QString &member : members) {
        const QByteArray name = member.toUtf8();
        if (member.endsWith('/')) {
            zip_dir_add(archive, name.constData(), ZIP_FL_ENC_UTF_8);
            continue;
        }
        // libzip reads the buffer only when zip_close writes the archive, after name has gone out
        // of scope. The last argument of zip_source_buffer, 1, hands the malloc'ed copy to libzip,
        // which frees it.
        char *copy = static_cast<char *>(malloc(static_cast<size_t>(name.size())));
        memcpy(copy, name.constData(), static_cast<size_t>(name.size()));
        zip_source_t *source = zip_source_buffer(archive, copy, static_cast<zip_uint64_t>(name.size()), 1);
        ASSERT_GE(zip_file_add(archive, name.constData(), source, ZIP_FL_ENC_UTF_8), 0);
    }
    ASSERT_EQ(zip_close(archive), 0);
}

// Gives relative paths, descending into folders. An empty folder adds nothing, so stray empty
// folders go unnoticed here. Names sort by case, capitals first: "Galaga.PNG" comes before
// "pacman.png".
QStringList files_under(const QString &folder)
{
    QStringList out;
    QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString path = dir.filePath(name);
        if (QFileInfo(path).isDir())
            for (const QString &inner : files_under(path))
                out.append(name + "/" + inner);
        else
            out.append(name);
    }
    return out;
}

class CopyImages : public ::testing::Test
{
protected:
    QString in(const QString &name) const { return dir.filePath(name); }
    // Only named here, not created, so a test can tell whether the copy made the folder itself.
    QString out() const { return dir.filePath("out"); }

    QTemporaryDir dir;
    ConfigRecord config;
};

TEST_F(CopyImages, MachinePicturesFromFoldersAndArchive)
{
    // "sub/sf2.png" lies a level too deep for a machine picture and dkong.jpg is not a png, so
    // neither is taken from snap_a.
    for (const char *name : {"pacman.png", "Galaga.PNG", "dkong.jpg", "other.png", "sub/sf2.png"})
        write_file(in(QString("snap_a/") + name), name);
    write_file(in("snap_b/sf2.png"), "from b");
    write_file(in("snap_b/pacman.png"), "second copy");
    // The list holds a quoted folder, an empty entry and a folder that does not exist; the copy
    // must get past all three to reach snap_b. The first folder with a picture wins, so pacman
    // comes from snap_a and sf2 from snap_b.
    config.set("snap_path", ConfigValue::text("\"" + in("snap_a") + "\";;" + in("missing") + ";" + in("snap_b")));
    make_zip(in("titles.zip"), {"pacman.png", "Galaga.png", "SF2.png", "dkong.PnG", "sub/sf2.png", "dkong.txt"});
    config.set("titles.zip_path", ConfigValue::text(in("titles.zip")));
    write_file(out() + "/titles/dkong.PnG", "already there");
    // A plain file sits where the flyers folder belongs; the expected tree shows it replaced by a
    // folder holding sf2.png.
    write_file(out() + "/flyers", "a file where the folder goes");
    make_zip(in("flyers.zip"), {"sf2.png"});
    config.set("flyers.zip_path", ConfigValue::text(in("flyers.zip")));

    const CopyImagesResult result =
        copy_extra_images({"pacman", "galaga", "dkong", "sf2"}, ListKind::Mame, config, out());
    EXPECT_FALSE(result.stopped) << result.error.toStdString();
    // Folders lower-case the name to compare; archives compare it as stored.
    EXPECT_EQ(files_under(out()), QStringList({"flyers/sf2.png", "snap/Galaga.PNG", "snap/pacman.png",
                                               "snap/sf2.png", "titles/dkong.PnG", "titles/pacman.png"}));
    EXPECT_EQ(read_file(out() + "/snap/pacman.png"), "pacman.png");
    EXPECT_EQ(read_file(out() + "/snap/sf2.png"), "from b");
    EXPECT_EQ(read_file(out() + "/titles/pacman.png"), "pacman.png");
    EXPECT_EQ(read_file(out() + "/titles/dkong.PnG"), "already there");
    // Three from snap, one from titles and one from flyers; the dkong picture that was already
    // there is not counted.
    EXPECT_EQ(result.copied, 5);
}

// An id such as "nes smb" stands for smb.png in the subfolder nes. Pictures at the top level,
// deeper down or under a list that was not asked for are left out, and so is the member that
// points outside with "..".
TEST_F(CopyImages, SoftwarePicturesByListSubfolder)
{
    for (const char *name : {"nes/smb.png", "nes/Zelda.png", "nes/other.png", "snes/smb.png", "smb.png"})
        write_file(in(QString("snap/") + name), name);
    config.set("snap_path", ConfigValue::text(in("snap")));
    make_zip(in("cabinets.zip"), {"nes/", "nes/smb.png", "nes/Zelda.png", "nes/deep/smb.png", "smb.png",
                                  "snes/smw.png", "../escape.png"});
    config.set("cabinets.zip_path", ConfigValue::text(in("cabinets.zip")));

    const CopyImagesResult result =
        copy_extra_images({"nes smb", "nes zelda", "snes smw"}, ListKind::SoftwareList, config, out());
    EXPECT_FALSE(result.stopped) << result.error.toStdString();
    // Zelda.png is found in the folder but not in the archive, as the id "nes zelda" matches a
    // stored member name only in the same case.
    EXPECT_EQ(files_under(out()), QStringList({"cabinets/nes/smb.png", "cabinets/snes/smw.png", "snap/nes/Zelda.png",
                                               "snap/nes/smb.png"}));
    EXPECT_EQ(read_file(out() + "/cabinets/nes/smb.png"), "nes/smb.png");
}

TEST_F(CopyImages, DamagedArchiveStopsTheCopy)
{
    make_zip(in("good.zip"), {"pacman.png"});
    QByteArray bytes = read_file(in("good.zip"));
    struct Case
    {
        const char *name;
        QByteArray bytes;
    };
    QByteArray bad_data = bytes;
    // Only the third byte of the data changes (offset 42, data from 40), so the archive's
    // directory stays whole and the damage shows up when the member is read.
    bad_data[42] = static_cast<char>(bad_data[42] ^ 0x55);  // inside the member data (header 30 + name 10)
    const Case cases[] = {
        {"truncated", bytes.left(bytes.size() / 2)},
        {"not an archive", QByteArray(200, 'x')},
        {"damaged member", bad_data},
    };
    for (const Case &c : cases) {
        write_file(in("bad.zip"), c.bytes);
        config.set("snap.zip_path", ConfigValue::text(in("bad.zip")));
        // A sound archive for another kind of picture: it holds pacman.png too, so a copy that
        // went on after the failure would leave a file under warning.
        make_zip(in("later.zip"), {"pacman.png"});
        config.set("warning.zip_path", ConfigValue::text(in("later.zip")));
        // Clears the output of the round before, so the checks below see this case alone.
        QDir(out()).removeRecursively();
        const CopyImagesResult result = copy_extra_images({"pacman"}, ListKind::Mame, config, out());
        EXPECT_TRUE(result.stopped) << c.name;
        EXPECT_FALSE(result.error.isEmpty()) << c.name;
        EXPECT_FALSE(QFile::exists(out() + "/warning/pacman.png")) << c.name;
        // Holds for the damaged member as well: no partly written picture may stay behind.
        EXPECT_FALSE(QFile::exists(out() + "/snap/pacman.png")) << c.name;
    }
}

// The source does hold a picture, so the zero comes from the empty id list, and not even the
// output folder is made.
TEST_F(CopyImages, NoIdsCopiesNothing)
{
    write_file(in("snap/pacman.png"), "x");
    config.set("snap_path", ConfigValue::text(in("snap")));
    const CopyImagesResult result = copy_extra_images({}, ListKind::Mame, config, out());
    EXPECT_EQ(result.copied, 0);
    EXPECT_FALSE(QFileInfo::exists(out()));
}

TEST(SplitExtension, LikeThePathRule)
{
    struct Case
    {
        const char *name, *stem, *extension;
    };
    // The last dot splits, unless only dots stand before it: "a.b.png" gives "a.b" and ".png",
    // while ".png" and "..png" stay whole with no extension. A final dot counts as an extension of
    // its own.
    const Case cases[] = {{"a.png", "a", ".png"}, {"a.b.png", "a.b", ".png"}, {".png", ".png", ""},
                          {"..png", "..png", ""}, {"noext", "noext", ""},   {"a.", "a", "."}};
    for (const Case &c : cases) {
        QString stem;
        QString extension;
        copy_images_detail::split_extension(c.name, stem, extension);
        EXPECT_EQ(stem, c.stem) << c.name;
        EXPECT_EQ(extension, c.extension) << c.name;
    }
}

} // namespace
