/*
 * Computes the geometry of the settings panel as plain data, from the inputs alone and without
 * touching a widget. The entry function first derives the heights that depend on the sample tip,
 * the rule status and the numbering options, then hands them to the branch for the business type.
 * Each branch places its sections through a CPlacer, which appends to the layout's list and
 * remembers the bottom edge for the next section. The contents height ends 12 pixels under the
 * lowest section. It stays unset where a branch does not compute it, as for an unknown business
 * type.
 */
#include "SettingPanelLayout.h"

#include "OperParamStore.h"

#include <algorithm>

namespace {

constexpr int kCustomPosition = 3;
constexpr int kLetters = 2;

// Appends a section below the previous one, nGap pixels further down.
class CPlacer
{
public:
    explicit CPlacer(CPanelLayout &stLayout)
        : m_layout(stLayout)
    {
    }
    // Also moves the remembered bottom edge, up as well as down, so a later below() follows this
    // section and not the lowest one.
    void at(EmSettingSection emSection, int nY, int nHeight)
    {
        m_layout.places.append({emSection, nY, nHeight});
        m_bottom = nY + nHeight;
    }
    void below(EmSettingSection emSection, int nGap, int nHeight) { at(emSection, m_bottom + nGap, nHeight); }
    int bottom() const { return m_bottom; }

private:
    CPanelLayout &m_layout;
    int m_bottom = 0;
};

// Position and type count separately: the base 250 gains 48 for a custom position and 48 for a
// type other than letters. Letters at a fixed position give 250, and a custom position with
// another type gives 346.
int numberingHeight(const CPanelLayoutInputs &stIn)
{
    const bool blCustom = stIn.numPosId == kCustomPosition;
    const bool blLetters = stIn.numTypeId == kLetters;
    return 250 + (blCustom ? 48 : 0) + (blLetters ? 0 : 48);
}

// The extension section: a gap and its height for files, nothing for folders.
void placeExtension(CPlacer &stPlacer, const CPanelLayoutInputs &stIn, int nGap)
{
    // The gap is dropped along with the height for folders, so bottom() stays where the previous
    // section ended and the contents height has no hole.
    if (stIn.businessType == BusinessRenameFile)
        stPlacer.below(EmSettingSection::ExtNameSetting, nGap, stIn.extOperId == 4 ? 182 : 131);
    else
        stPlacer.below(EmSettingSection::ExtNameSetting, 0, 0);
}

// The check section is placed even at height 0, without its gap of 12, so the list still holds an
// entry for it.
void placeRuleFile(CPlacer &stPlacer, int nY, int nImportHeight, int nCheckHeight)
{
    stPlacer.at(EmSettingSection::ImportRuleFile, nY, nImportHeight);
    stPlacer.below(EmSettingSection::RuleFileCheck, nCheckHeight > 0 ? 12 : 0, nCheckHeight);
}

void placeRename(CPlacer &stPlacer, CPanelLayout &stLayout, const CPanelLayoutInputs &stIn, int nImportHeight,
                 int nCheckHeight)
{
    const int nNumbering = numberingHeight(stIn);
    switch (fromCode<EmSettingType>(stIn.settingType)) {
    case EmSettingType::Custom:
    case EmSettingType::Insert: {
        // For Custom on files, with numbering at 298 and the lower extension section, the sections
        // start at 0, 181, 351 and 669. The last ends at 800, which makes the contents height 812.
        int nHeight = 165;
        stLayout.baseNamePage = EmBaseNamePage::Custom;
        if (stIn.settingType == codeOf(EmSettingType::Insert)) {
            stLayout.baseNamePage = EmBaseNamePage::Insert;
            nHeight = stIn.insertPosId == kCustomPosition ? 264 : 216;
        }
        stPlacer.at(EmSettingSection::EditBaseName, 0, nHeight);
        stPlacer.below(EmSettingSection::BaseNameConvert, 16, 155);
        stPlacer.below(EmSettingSection::SeqNumSetting, 15, nNumbering);
        placeExtension(stPlacer, stIn, 20);
        break;
    }
    case EmSettingType::Replace:
        stLayout.baseNamePage = EmBaseNamePage::Replace;
        stPlacer.at(EmSettingSection::EditBaseName, 0, 112);
        stPlacer.below(EmSettingSection::BaseNameConvert, 16, 155);
        stPlacer.below(EmSettingSection::SwapBaseName, 16, 95);
        placeExtension(stPlacer, stIn, 15);
        break;
    case EmSettingType::Delete: {
        stLayout.baseNamePage = EmBaseNamePage::Delete;
        int nHeight = 52;
        // The two larger heights apply only when the last delete type is chosen; deleteWayId has
        // no effect otherwise.
        if (stIn.deleteTypeOnLastItem)
            nHeight = stIn.deleteWayId == 6 ? 187 : 256;
        stPlacer.at(EmSettingSection::EditBaseName, 0, nHeight);
        stPlacer.below(EmSettingSection::BaseNameConvert, 16, 155);
        placeExtension(stPlacer, stIn, 15);
        break;
    }
    case EmSettingType::Import:
        // No base-name page is set here, as the rule file takes the place of the name-rule stack.
        // With the sample closed and no status the file section is 99 + 52 = 151 high and the
        // contents 163.
        placeRuleFile(stPlacer, 0, nImportHeight + 52, nCheckHeight);
        break;
    default:
        // Returns before the contents height is set, so an unlisted setting type leaves it empty
        // along with the places.
        return;
    }
    stLayout.contentsHeight = stPlacer.bottom() + 12;
}

void placeCreation(CPlacer &stPlacer, CPanelLayout &stLayout, const CPanelLayoutInputs &stIn, int nImportHeight,
                   int nCheckHeight)
{
    // Folders take no template and lose 55, giving 213; another type without a template gains 30,
    // giving 298.
    int nCreation = 268;
    if (stIn.createType == codeOf(EmCreateType::Folder))
        nCreation -= 55;
    else if (!stIn.templateSet)
        nCreation += 30;
    // Keeps the bottom of the sections placed under the creation block, because placing that block
    // last moves the placer's bottom edge back up.
    std::optional<int> stBottom;
    if (stIn.settingType == codeOf(EmSettingType::Custom)) {
        stPlacer.at(EmSettingSection::SeqNumSetting, nCreation + 15, numberingHeight(stIn));
        stBottom = stPlacer.bottom();
    } else if (stIn.settingType == codeOf(EmSettingType::Import)) {
        // Must come before the rule file is placed, since its y depends on the reduced height. A
        // folder gives 213 - 106 = 107, so the rule file starts at 127.
        nCreation -= 106;
        stLayout.importLineHeight = 1;
        placeRuleFile(stPlacer, nCreation + 20, nImportHeight + 1, nCheckHeight);
        stBottom = stPlacer.bottom();
    }
    stPlacer.at(EmSettingSection::CreateFileParam, 0, nCreation);
    if (stBottom)
        stLayout.contentsHeight = *stBottom + 12;
}

}

CPanelLayout settingPanelLayout(const CPanelLayoutInputs &stIn)
{
    CPanelLayout stLayout;
    const EmBusinessType t = stIn.businessType;
    const bool blRename = isRenameBusiness(t);

    int nImportHeight = 99;
    if (stIn.sampleTipShown) {
        stLayout.sampleSpacerHeight = 5;
        // The taller tip needs both a rename and the match rule type. The import section then
        // grows to 84 + 442 = 526, against 99 with the sample closed.
        stLayout.sampleTipContentHeight = blRename && stIn.ruleTypeIndex == 1 ? 442 : 358;
        nImportHeight = 84 + *stLayout.sampleTipContentHeight;
    }

    int nCheckHeight = 0;
    if (stIn.ruleStatusShown)
        nCheckHeight = 40 + (stIn.statusSecondLine ? 20 : 0) + (stIn.errorsListed ? 266 : 0);

    const bool blCustomPosition = stIn.numPosId == kCustomPosition;
    stLayout.seqNumPosHeight = blCustomPosition ? 67 : 18;
    // Letters need 48 less here, the same difference that numberingHeight() applies to the whole
    // section; the two must change together.
    stLayout.seqNumParamHeight = stIn.numTypeId == kLetters ? 35 : 83;

    CPlacer stPlacer(stLayout);
    if (blRename) {
        placeRename(stPlacer, stLayout, stIn, nImportHeight, nCheckHeight);
    } else if (isTimeBusiness(t)) {
        stPlacer.at(EmSettingSection::FileAttrSetting, 0, 150);
        stLayout.contentsHeight = 162;
    } else if (t == BusinessExtractFile || t == BusinessExtractDir) {
        stPlacer.at(EmSettingSection::ExtractContent, 0, t == BusinessExtractDir ? 144 : 180);
        stPlacer.below(EmSettingSection::ExtractFileNameParam, 20, 171);
        // For folders this is 144 + 20 + 171 + 12 = 347, for files 383.
        stLayout.contentsHeight = stPlacer.bottom() + 12;
    } else if (t == BusinessCreateFile) {
        placeCreation(stPlacer, stLayout, stIn, nImportHeight, nCheckHeight);
    }
    return stLayout;
}
