/*
 * Keeps a row of page indicators in step with a paged grid. AddIndicator registers the images in
 * page order; ShowPage then works out a state for each, and SetIndicatorState turns it into a
 * picture and a click handler. m_indicators and m_states grow together and share their index.
 */
#include "ui/common/IndicatorHandler.h"

#include "core/Language.h"
#include "core/LanguageRows.h"
#include "ui/common/ImageFetcher.h"
#include "ui/common/Utilities.h"
#include "ui/controls/PictureBox.h"

TIndicatorHandler::TIndicatorHandler(int pageSize, ClickHandler onSelect)
    : OnSelect(std::move(onSelect))
    , PageSize(pageSize)
{
}

void TIndicatorHandler::AddIndicator(TPictureBox* image)
{
    if (!image || IndicatorCount() >= kMaxIndicators)
        return;
    // The count before the push is the new position: the first image gets tag 0 and is named page
    // 1.
    TUtilities::SetControlTag(image, IndicatorCount());
    image->setAccessibleName(GetLangText(Text::PageNumber) + QString::number(IndicatorCount() + 1));
    image->OnClick = OnSelect;
    // A page is chosen from the keyboard as with a click; a disabled one is no stop.
    image->SetKeyboardClickable(true);
    m_indicators.push_back(std::make_unique<TIndicatorUI>(image));
    m_states.push_back(NotSelected);
}

void TIndicatorHandler::ShowPage(int page, int itemCount)
{
    // With a PageSize of 4 and 5 items, indicators 0 and 1 begin at 0 and 4 and stay available; 2
    // and 3 begin at 8 and 12 and are disabled.
    for (int i = 0; i < IndicatorCount(); ++i) {
        int state = NotSelected;
        if (i * PageSize > itemCount)
            state = Disabled;
        else if (i == page)
            state = Selected;
        SetIndicatorState(Indicator(i), state);
    }
    CurrentPage = page;
}

void TIndicatorHandler::SetIndicatorState(TPictureBox* image, int state)
{
    if (!image)
        return;
    const TImageFetcher* pictures = GetImageFetcher();
    switch (state) {
    case Selected:
        image->SetPicture(pictures->imgPIsel());
        image->OnClick = OnSelect;
        break;
    case Disabled:
        image->SetPicture(pictures->imgPIDisabled());
        // Clicks no longer reach OnSelect; the other states set it again, so the indicator works
        // once its page exists.
        image->OnClick = nullptr;
        break;
    default:
        image->SetPicture(pictures->imgPINotSel());
        image->OnClick = OnSelect;
        break;
    }
    for (int i = 0; i < IndicatorCount(); ++i) {
        if (Indicator(i) == image)
            m_states[static_cast<std::size_t>(i)] = state;
    }
}

int TIndicatorHandler::IndexInPage(int index)
{
    // So 6 gives 2, and -1 gives -1 rather than 3.
    return index % 4; // C++ keeps the sign of the dividend
}
