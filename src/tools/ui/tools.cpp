#include "tools.h"

#include "calculator.h"
#include "pricepointeditor.h"
#include "toolcommands.h"

Tools::Tools(FrmVesk& w)
    : m_calculator(std::make_unique<Calculator>(w)),
      m_editor(std::make_unique<PricePointEditor>(w, m_calculator->translateBox())),
      m_commands(std::make_unique<ToolCommands>(w)) {}

Tools::~Tools() = default;

void Tools::requeryPricePoints() {
    m_editor->requery();
}

void Tools::showPointCount(qint64 count) {
    m_editor->showPointCount(count);
}
