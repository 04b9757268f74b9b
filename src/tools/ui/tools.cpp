/*
 * Builds the three tools and hands point counts on to the editor.
 */
#include "tools.h"

#include "calculator.h"
#include "pricepointeditor.h"
#include "toolcommands.h"

// The calculator is made first because the editor takes its translator box.
Tools::Tools(const WindowParts& p)
    : m_calculator(std::make_unique<Calculator>(p)),
      m_editor(std::make_unique<PricePointEditor>(p, m_calculator->translateBox())),
      m_commands(std::make_unique<ToolCommands>(p)) {}

Tools::~Tools() = default;

void Tools::showPointCount(qint64 count) {
    m_editor->showPointCount(count);
}
