#pragma once

#include <functional>
#include <memory>
#include <vector>

class QWidget;
class TPictureBox;

// One page indicator image.
class TIndicatorUI {
public:
    explicit TIndicatorUI(TPictureBox* image) : Image(image) {}
    TPictureBox* Image;
};

// The page indicators of one paged grid: up to four images, each showing whether its page
// is the current one, another available page, or a page beyond the items.
class TIndicatorHandler {
public:
    enum State { NotSelected = 0, Disabled = 1, Selected = 2 };
    static constexpr int kMaxIndicators = 4;

    using ClickHandler = std::function<void(QWidget* sender)>;

    // OnSelect receives the clicked indicator; its Tag is the wanted page.
    TIndicatorHandler(int pageSize, ClickHandler onSelect);

    // Registers the next indicator: its Tag becomes its position (0 for the first).
    void AddIndicator(TPictureBox* image);
    // Indicator i is disabled when i x PageSize > itemCount, else selected when i = page,
    // else not selected; then CurrentPage := page.
    void ShowPage(int page, int itemCount);
    void SetIndicatorState(TPictureBox* image, int state);
    // index mod 4, the remainder taking the sign of the index.
    static int IndexInPage(int index);

    int IndicatorCount() const { return static_cast<int>(m_indicators.size()); }
    TPictureBox* Indicator(int i) const { return m_indicators.at(static_cast<std::size_t>(i))->Image; }
    // The state an indicator shows now.
    int IndicatorState(int i) const { return m_states.at(static_cast<std::size_t>(i)); }

    ClickHandler OnSelect;
    int CurrentPage = -1;
    int PageSize;

private:
    std::vector<std::unique_ptr<TIndicatorUI>> m_indicators;
    std::vector<int> m_states;
};
