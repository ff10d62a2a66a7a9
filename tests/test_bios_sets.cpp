// BIOS sets read from MAME's "-listxml" and the choice of the uni BIOS.

#include "launch/bios_sets.h"

#include <gtest/gtest.h>

using namespace vexa;

namespace {

// The wanted machine is spelled " NeoGeo ", so matching "neogeo" needs the name trimmed and
// compared without case. The traps around it are a longer name with a set of its own, a biosset
// one level down inside a device, and a second machine of the same name.
const QByteArray listxml = R"(<?xml version="1.0"?>
<!DOCTYPE mame [
<!ELEMENT mame (machine+)>
	<!ATTLIST mame build CDATA #IMPLIED>
<!ELEMENT machine (description, biosset*)>
	<!ATTLIST machine name CDATA #REQUIRED>
<!ELEMENT description (#PCDATA)>
<!ELEMENT biosset EMPTY>
	<!ATTLIST biosset name CDATA #REQUIRED>
]>
<mame build="0.251">
	<machine name="neogeo_device">
		<biosset name="wrong"/>
	</machine>
	<machine name=" NeoGeo ">
		<description>Neo-Geo</description>
		<biosset name="euro"/>
		<biosset name="unibios40"/>
		<device><biosset name="nested, not a child"/></device>
		<biosset name="unibios40o"/>
	</machine>
	<machine name="neogeo"><biosset name="second machine of the same name"/></machine>
</mame>
)";

TEST(BiosSets, ListedInDocumentOrderForTheNamedMachineOnly)
{
    EXPECT_EQ(bios_sets_from_listxml(listxml, "neogeo"), (QStringList{"euro", "unibios40", "unibios40o"}));
    EXPECT_EQ(bios_sets_from_listxml(listxml, "pacman"), QStringList());
    EXPECT_EQ(bios_sets_from_listxml(R"(<mame><game name="sf2"><biosset name="x"/></game></mame>)", "sf2"),
              QStringList{"x"});
    // No well-formed document: no answer at all, not an empty one.
    EXPECT_EQ(bios_sets_from_listxml("", "neogeo"), std::nullopt);
    EXPECT_EQ(bios_sets_from_listxml("Unknown system 'neogeox'", "neogeox"), std::nullopt);
    // The machine is found here before the text breaks off, so an error at the end has to take
    // back what was already read.
    EXPECT_EQ(bios_sets_from_listxml("<mame><machine name=\"neogeo\">", "neogeo"), std::nullopt);
}

TEST(BiosSets, UniBiosChoice)
{
    EXPECT_EQ(uni_bios_sets({"euro", "UniBios33", "asia-mv1c", "unibios40"}), (QStringList{"UniBios33", "unibios40"}));
    struct Case
    {
        QStringList uni;
        QString chosen;
    };
    // The higher number wins, and a trailing "o" counts against an entry in either case. Of
    // unibios33o, unibios40O and unibios21o, which all carry it, 40 is taken. An empty list gives
    // an empty name.
    const Case cases[] = {
        {{}, ""},
        {{"unibios33", "unibios40", "unibios13"}, "unibios40"},
        // The one without the trailing "o", even though the other sorts last.
        {{"unibios40o", "unibios40"}, "unibios40"},
        {{"unibios40", "unibios40o", "unibios33o"}, "unibios40"},
        {{"unibios33o", "unibios40O", "unibios21o"}, "unibios40O"},
        {{"unibioso"}, "unibioso"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(choose_uni_bios(c.uni), c.chosen) << qPrintable(c.uni.join(','));
}

} // namespace
