#pragma once

#include <QtGlobal>
#include <memory>

struct WindowParts;
class Calculator;
class PricePointEditor;
class ToolCommands;

/// The tools: the panel with the percent calculator, the date / day-number translator and
/// the price point editor, and the commands for the notes, the log and the help.
class Tools {
public:
    explicit Tools(const WindowParts& p);
    ~Tools();

    /// The price point counter: "Listan innehåller " count " poster".
    void showPointCount(qint64 count);

    Calculator& calculator() const { return *m_calculator; }
    PricePointEditor& editor() const { return *m_editor; }
    ToolCommands& commands() const { return *m_commands; }

private:
    std::unique_ptr<Calculator> m_calculator;
    std::unique_ptr<PricePointEditor> m_editor;
    std::unique_ptr<ToolCommands> m_commands;
};
