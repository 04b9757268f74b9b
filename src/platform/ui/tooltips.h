/*
 * Holds the fixed Swedish texts for the window's controls, their characters laid down at compile
 * time by QStringLiteral. As inline constants they are one object each for the whole program,
 * however many sources include the header. Blanks serve as spacing, so trimming or reflowing a
 * text changes how it looks. The keys named in angle brackets are part of the wording and have to
 * agree with what the controls do with those keys.
 */
#pragma once

#include <QString>

// The longer fixed texts of the window's controls.
namespace Tips {

// Where Qt guesses between plain and rich text it looks for a known HTML tag, and Enter is none,
// so the brackets show as written. A real tag put in front would turn the whole text rich: the
// bracketed key would vanish and runs of blanks would shrink to one.
inline const QString txtValue = QStringLiteral("Skriv in ny dagskurs och Tryck <Enter> för beräkning    ");
inline const QString imgScreen = QStringLiteral("Återställ och Nydatera diagrammet      ");
// The double blank parts the button's name from what it does, as in the next text.
inline const QString imgColor = QStringLiteral("Färgknapp  Välj färg till Fondkurva  ");
inline const QString imgGrafNr = QStringLiteral("Diagramknapp  Välj Fonder att visa      ");
// Promises that either mouse button measures, so this text and the diagram's click handling must
// change together.
inline const QString panDiagram =
    QStringLiteral("Mätning :  Klick med vänster eller höger musknapp i diagrammet    ");
// This text and the next are a pair for the two directions; a new wording belongs in both.
inline const QString Image4 = QStringLiteral("Flytta vänster kvartal / år  <pil vänster> ");
inline const QString Image5 = QStringLiteral("Flytta höger kvartal / år  <pil höger>   ");
inline const QString lstFonder =
    QStringLiteral("Välj och Tryck <Enter>  när du gjort ditt val    <Esc> tar bort panel   ");
inline const QString txtGrid = QStringLiteral("Klick tar bort denna info  ");
// Speaks of a row above the field, so it relies on the list being placed over it.
inline const QString txtNamn =
    QStringLiteral("Det här fältet bör du alltid fylla i. Obs du måste marker en rad ovan    ");
// The contact details are compiled in, so a change in them needs a new build.
inline const QString pensionWeb =
    QStringLiteral("Pensionsmyndigheten  www.pensionsmyndigheten.se  Box 38190, 100 64 Stockholm");
// The domestic and the foreign number share one string, parted by the double blank.
inline const QString pensionPhone =
    QStringLiteral("Kundservice 0771-776 776  Från utlandet +46 10 454 20 00");

// The info box of the holdings panel, line by line.
inline const QString gridInfo = QStringLiteral(" Det är viktigt att du fyller\n"
                                               " i denna lista korrekt.\n"
                                               "\n"
                                               " Du fyller i nya data på den\n"
                                               " sista tomma raden. När du är\n"
                                               " klar tryck <pil ner> eller <upp>\n"
                                               " dvs. skifta rad = uppdatera \n"
                                               "\n"
                                               " OBS ! Du måste markera den rad\n"
                                               " i listan som du vill att\n"
                                               " Kontonummer , PNummer och Namn \n"
                                               " skall tillhöra.  \n"
                                               "\n"
                                               " Fond , FondNr , Datum , Kurs Kr\n"
                                               " är obligatoriska.\n"
                                               "\n"
                                               " Fond Nr skrivs helst med 7 tecken\n"
                                               " ex. 249  995  dvs. 3 + space + 3\n"
                                               "\n"
                                               " Om du inte skriver något i FondNr\n"
                                               " blir nummret 999 999.\n"
                                               "\n"
                                               " Om det är en aktie du vill bevaka\n"
                                               " bör du skriva ett fiktivt FondNr,\n"
                                               " alltså inte använda 999 999.\n"
                                               "\n"
                                               " Datum skall skrivas som\n"
                                               " ex. 2000-12-31 eller 01-12-31\n"
                                               " 01/12/31 fungerar också \n"
                                               "\n"
                                               " Värde Kr är låst,detta värde räknas ut \n"
                                               " med automatik (Fondandelar x Kurs Kr) \n"
                                               "\n"
                                               " Om du vill ändra några parametrar\n"
                                               " i en Fond tex. Fondandelar , Värde\n"
                                               " får du lägga upp den som en ny\n"
                                               " med nytt Datum och eventuellt\n"
                                               " radera den gamla.\n"
                                               " Du raderar en Fond genom att\n"
                                               " göra markering längst till vänster\n"
                                               " och därefter trycka <Delete>\n"
                                               " Du kommer ur denna info genom att\n"
                                               " klicka någonstans i textfältet\n"
                                               " eller infosymbolen\n"
                                               " eller trycka <Esc>");

} // namespace Tips
