#include "services/menukeys.h"

#include "components/fixedwidth.h"

#include <gtest/gtest.h>

using namespace menukeys;

namespace {

struct KindCase
{
    const char *prg;
    OptionKind kind;
    int child;
    const char *icon;
    char nodeType; // the letter its tree node carries
};

class OptionKindTest : public ::testing::TestWithParam<KindCase>
{
};

TEST_P(OptionKindTest, KindChildMenuAndDefaultIcon)
{
    const KindCase &c = GetParam();
    const QString prg = QString::fromUtf8(c.prg);
    EXPECT_EQ(optionKind(prg), c.kind);
    if (c.kind != OptionKind::Work) {
        EXPECT_EQ(childMenu(prg), c.child);
    }
    EXPECT_EQ(iconFor(QStringLiteral("   "), c.kind), QString::fromUtf8(c.icon));
    EXPECT_EQ(iconFor(QStringLiteral(" report "), c.kind), QStringLiteral("report"));
    EXPECT_EQ(nodeType(c.kind), QChar(c.nodeType));
}

INSTANTIATE_TEST_SUITE_P(Prg, OptionKindTest,
                         ::testing::Values(KindCase{"M12", OptionKind::SubMenu, 12, "folder", 'M'},
                                           KindCase{"m0042", OptionKind::SubMenu, 42, "folder", 'M'},
                                           KindCase{"M  7      ", OptionKind::SubMenu, 7, "folder", 'M'},
                                           KindCase{"M123456789", OptionKind::SubMenu, 1234, "folder", 'M'},
                                           KindCase{"Mxx", OptionKind::SubMenu, 0, "folder", 'M'},
                                           KindCase{"Z8", OptionKind::TaskMenu, 8, "task", 'Z'},
                                           KindCase{"z0022", OptionKind::TaskMenu, 22, "task", 'Z'},
                                           KindCase{"WEXPPROC", OptionKind::Work, 0, "work", 'W'},
                                           KindCase{"", OptionKind::Work, 0, "work", 'W'},
                                           KindCase{" M12", OptionKind::Work, 0, "work", 'W'}));

TEST(NodeKey, SubMenuLayoutCharacterByCharacter)
{
    const QString hlp = QStringLiteral("Facturación y remitos");
    const QString key = nodeKey(SubMenuType, 7, 3, QStringLiteral("M12"), NotLoaded, hlp);
    ASSERT_EQ(key.size(), 17 + HlpWidth);
    EXPECT_EQ(key.left(17), QStringLiteral("M   7 312       N"));
    EXPECT_EQ(key.mid(17), hlp + QString(HlpWidth - hlp.size(), u' '));
}

TEST(NodeKey, ProgramBeyondTenCharactersAndLongHelpAreCut)
{
    const QString key = nodeKey(SubMenuType, 1234, 99, QStringLiteral("M0042ABCDEFGH"), NotLoaded, QString(80, u'x'));
    EXPECT_EQ(key.left(17), QStringLiteral("M1234990042ABCDEN"));
    EXPECT_EQ(key.size(), 17 + HlpWidth);
}

struct ClaveCase
{
    const char *name;
    QString key;
    QChar type;
    int mcod, mopt, mhijo;
    QChar cargad;
    QString mhlp;
};

class ClaveTest : public ::testing::TestWithParam<ClaveCase>
{
};

TEST_P(ClaveTest, Fields)
{
    const ClaveCase &c = GetParam();
    const NodeKeyFields f = Clave(c.key);
    EXPECT_EQ(f.type, c.type);
    EXPECT_EQ(f.MCod, c.mcod);
    EXPECT_EQ(f.MOpt, c.mopt);
    EXPECT_EQ(f.MHijo, c.mhijo);
    EXPECT_EQ(f.Cargad, c.cargad);
    EXPECT_EQ(f.MHlp, c.mhlp);
}

const QString hlpPadded = QStringLiteral("Ayuda") + QString(65, u' ');

INSTANTIATE_TEST_SUITE_P(
    Keys, ClaveTest,
    ::testing::Values(
        ClaveCase{"root", rootKey(), u'R', 0, 0, 1, u'S', QStringLiteral("Menú Principal")},
        ClaveCase{"favourites", favouritesKey(), u'F', 0, 0, 1000, u'S', QStringLiteral("Favoritos")},
        ClaveCase{"submenu", nodeKey(SubMenuType, 7, 3, QStringLiteral("M12"), NotLoaded, QStringLiteral("Ayuda")),
                  u'M', 7, 3, 12, u'N', hlpPadded},
        ClaveCase{"lowercase", nodeKey(SubMenuType, 20, 4, QStringLiteral("m0042"), Loaded, QStringLiteral("Ayuda")),
                  u'M', 20, 4, 42, u'S', hlpPadded},
        ClaveCase{"task", nodeKey(TaskMenuType, 1, 7, QStringLiteral("Z8"), NotLoaded, QStringLiteral("Ayuda")), u'Z',
                  1, 7, 8, u'N', hlpPadded},
        ClaveCase{"short", QStringLiteral("M  1"), u'M', 1, 0, 0, u' ', QString()},
        ClaveCase{"empty", QString(), u' ', 0, 0, 0, u' ', QString()}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(NodeKey, MarkLoadedChangesOnlyPosition17)
{
    const QString key = nodeKey(SubMenuType, 2, 1, QStringLiteral("M20"), NotLoaded, QStringLiteral("Ñandú N"));
    const QString marked = markLoaded(key);
    ASSERT_EQ(marked.size(), key.size());
    EXPECT_EQ(marked.at(16), u'S');
    EXPECT_EQ(marked.left(16), key.left(16));
    EXPECT_EQ(marked.mid(17), key.mid(17));
    EXPECT_EQ(markLoaded(marked), marked);
    EXPECT_EQ(markLoaded(QStringLiteral("M")).size(), 17);
}

// Keys count whole characters, so a program, a name or a help text with characters outside the
// basic plane (or combining marks, one character each) never moves the fields after it.
struct CharacterCase
{
    const char *what;
    QString prg;
    QString hlp;
    QString nom;
};

class KeyCharacters : public ::testing::TestWithParam<CharacterCase>
{
};

TEST_P(KeyCharacters, FieldsStayInPlace)
{
    const CharacterCase &c = GetParam();
    const QString node = nodeKey(SubMenuType, 12, 3, c.prg, NotLoaded, c.hlp);
    EXPECT_EQ(fixedwidth::length(node), 17 + HlpWidth);
    const QString loaded = markLoaded(node);
    const NodeKeyFields f = Clave(loaded);
    EXPECT_EQ(f.type, SubMenuType);
    EXPECT_EQ(f.MCod, 12);
    EXPECT_EQ(f.MOpt, 3);
    EXPECT_EQ(f.Cargad, Loaded) << "the loaded flag went elsewhere";
    EXPECT_EQ(f.MHlp, fixedwidth::text(c.hlp, HlpWidth));
    EXPECT_EQ(fixedwidth::mid(loaded, 1, 16), fixedwidth::mid(node, 1, 16));
    EXPECT_EQ(fixedwidth::mid(loaded, 8, 9), fixedwidth::mid(fixedwidth::text(c.prg, PrgWidth), 2, 9));

    const QString ana = itemKey(12, 3, c.prg, false);
    EXPECT_EQ(fixedwidth::length(ana), ItemKeyLength);
    const ItemKey item = parseItemKey(ana);
    EXPECT_EQ(item.MOpt, 3);
    EXPECT_EQ(item.MPrg, fixedwidth::text(c.prg, PrgWidth));
    EXPECT_FALSE(item.favourite);

    const QString entry = favouriteEntry(12, 3, c.prg, c.nom);
    EXPECT_EQ(fixedwidth::length(entry), FavouriteEntryLength);
    EXPECT_EQ(favouriteItemKey(entry), itemKey(12, 3, c.prg, true));
    EXPECT_EQ(favouriteText(entry), fixedwidth::text(c.nom, FavouriteEntryLength - 16));
    EXPECT_TRUE(parseItemKey(favouriteItemKey(entry)).favourite);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Texts, KeyCharacters,
    ::testing::Values(
        CharacterCase{"pair in the program", QStringLiteral("4😀"), QStringLiteral("Ayuda"), QStringLiteral("Nombre")},
        CharacterCase{"program of ten pairs", QStringLiteral("😀").repeated(10), QStringLiteral("😀").repeated(70), QStringLiteral("😀").repeated(29)},
        CharacterCase{"pairs everywhere", QStringLiteral("M😀😀😀😀😀😀😀😀😀😀😀"), QStringLiteral("😀").repeated(80),
                      QStringLiteral("𝄞").repeated(40)},
        CharacterCase{"combining marks", QStringLiteral("MN\u0303\u0303"), QStringLiteral("Sen\u0303a"),
                      QStringLiteral("A\u0301").repeated(20)},
        CharacterCase{"empty", QString(), QString(), QString()},
        CharacterCase{"over-long", QString(40, u'P'), QString(200, u'h'), QString(100, u'n')}),
    [](const auto &info) {
        std::string name;
        for (const char *p = info.param.what; *p; ++p)
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });
// clang-format on

TEST(NodeKey, ATypeLetterOutsideTheBasicPlaneIsNoType)
{
    const NodeKeyFields f = Clave(QStringLiteral("😀   7 3"));
    EXPECT_NE(f.type, RootType);
    EXPECT_FALSE(f.type.isSurrogate());
    EXPECT_EQ(f.MCod, 7);
    EXPECT_EQ(f.MOpt, 3);
    EXPECT_EQ(optionKind(QStringLiteral("😀M12")), OptionKind::Work);
}

TEST(ItemKey, LayoutAndRoundTrip)
{
    const QString ana = itemKey(7, 3, QStringLiteral("VFACCONT"), false);
    EXPECT_EQ(ana, QStringLiteral("   7 3VFACCONT   "));
    const ItemKey k = parseItemKey(ana);
    EXPECT_EQ(k.MCod, 7);
    EXPECT_EQ(k.MOpt, 3);
    EXPECT_EQ(k.MPrg, QStringLiteral("VFACCONT  "));
    EXPECT_FALSE(k.favourite);
    EXPECT_EQ(k.kind, OptionKind::Work);

    const ItemKey f = parseItemKey(itemKey(1234, 12, QStringLiteral("z0022"), true));
    EXPECT_EQ(f.MCod, 1234);
    EXPECT_EQ(f.MOpt, 12);
    EXPECT_TRUE(f.favourite);
    EXPECT_EQ(f.kind, OptionKind::TaskMenu);
}

TEST(ItemKey, BlankOrShortKeyGivesNothingToRun)
{
    for (const QString &ana : {QString(), QString(17, u' '), QStringLiteral("0"), QString(79, u' ')}) {
        const ItemKey k = parseItemKey(ana);
        EXPECT_EQ(k.MCod, 0) << qPrintable(ana);
        EXPECT_EQ(k.MOpt, 0);
        EXPECT_EQ(k.MPrg.trimmed(), QString());
        EXPECT_FALSE(k.favourite);
    }
}

TEST(FavouriteEntry, LayoutTextAndItemKey)
{
    const QString entry = favouriteEntry(20, 1, QStringLiteral("VFACCONT"), QStringLiteral("Factura Contado"));
    ASSERT_EQ(entry.size(), FavouriteEntryLength);
    EXPECT_EQ(entry.left(16), itemKey(20, 1, QStringLiteral("VFACCONT"), false).left(16));
    EXPECT_EQ(favouriteItemKey(entry), itemKey(20, 1, QStringLiteral("VFACCONT"), true));
    EXPECT_EQ(favouriteText(entry).trimmed(), QStringLiteral("Factura Contado"));
    EXPECT_FALSE(isEmptyEntry(entry));

    // A name of 30 characters keeps 29 in the entry.
    const QString longName = QStringLiteral("Ñ") + QString(29, u'a');
    EXPECT_EQ(favouriteText(favouriteEntry(1, 1, QStringLiteral("X"), longName)), longName.left(29));

    // A favourite with a blank name is still an entry.
    EXPECT_FALSE(isEmptyEntry(favouriteEntry(1, 2, QStringLiteral("X"), QString())));
    EXPECT_TRUE(isEmptyEntry(QString()));
    EXPECT_TRUE(isEmptyEntry(QString(45, u' ')));
}

} // namespace
