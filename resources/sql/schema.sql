-- The fund file: holdings, price points and the holdings view the window edits through.
-- Shares and prices written through the view as text with a decimal comma are stored as numbers.
-- Statements are separated by a line holding only "--;" so that triggers keep their inner semicolons.
PRAGMA application_id = 1447383883
--;
CREATE TABLE FONDDATA (
    KontoId INTEGER PRIMARY KEY AUTOINCREMENT,
    Fond TEXT,
    FondNr TEXT DEFAULT '999 999',
    "BokförtDatum" TEXT,
    Fondandelar REAL,
    KursKr REAL,
    "VärdeKr" REAL,
    "Andel%" INTEGER,
    Kontonummer TEXT,
    Kontoinnehavare TEXT,
    Namn TEXT,
    "PlottFärg" INTEGER,
    SenasteDatum INTEGER,
    SenasteKurs TEXT,
    Procent TEXT,
    "KursVärde" TEXT,
    PlottSkala TEXT,
    StartData TEXT DEFAULT 'x'
)
--;
CREATE TABLE PLOTTDATA (
    FondNr TEXT,
    XCord INTEGER,
    YCord INTEGER,
    KontoId INTEGER
)
--;
CREATE INDEX PLOTTDATA_KontoId_XCord ON PLOTTDATA (KontoId, XCord)
--;
CREATE VIEW FR_FONDDATA AS
SELECT KontoId, Fond, FondNr, "BokförtDatum", Fondandelar, KursKr,
       Fondandelar * KursKr AS "VärdeKr",
       "Andel%", Kontonummer, Kontoinnehavare, Namn, "PlottFärg", SenasteDatum,
       SenasteKurs, Procent, "KursVärde", PlottSkala, StartData
FROM FONDDATA
ORDER BY KontoId
--;
CREATE TRIGGER FR_FONDDATA_INSERT INSTEAD OF INSERT ON FR_FONDDATA
BEGIN
    INSERT INTO FONDDATA (KontoId, Fond, FondNr, "BokförtDatum", Fondandelar, KursKr,
                          "Andel%", Kontonummer, Kontoinnehavare, Namn, "PlottFärg",
                          SenasteDatum, SenasteKurs, Procent, "KursVärde", PlottSkala, StartData)
    VALUES (NEW.KontoId, NEW.Fond, COALESCE(NULLIF(TRIM(NEW.FondNr), ''), '999 999'),
            NEW."BokförtDatum",
            CASE WHEN typeof(NEW.Fondandelar) = 'text' AND replace(trim(NEW.Fondandelar), ',', '.') GLOB '*[0-9]*' AND replace(trim(NEW.Fondandelar), ',', '.') NOT GLOB '*[^0-9.+-]*'
                      AND replace(trim(NEW.Fondandelar), ',', '.') NOT GLOB '*.*.*'
                 THEN CAST(replace(trim(NEW.Fondandelar), ',', '.') AS REAL) ELSE NEW.Fondandelar END,
            CASE WHEN typeof(NEW.KursKr) = 'text' AND replace(trim(NEW.KursKr), ',', '.') GLOB '*[0-9]*' AND replace(trim(NEW.KursKr), ',', '.') NOT GLOB '*[^0-9.+-]*'
                      AND replace(trim(NEW.KursKr), ',', '.') NOT GLOB '*.*.*'
                 THEN CAST(replace(trim(NEW.KursKr), ',', '.') AS REAL) ELSE NEW.KursKr END,
            NEW."Andel%", NEW.Kontonummer, NEW.Kontoinnehavare, NEW.Namn, NEW."PlottFärg",
            NEW.SenasteDatum, NEW.SenasteKurs, NEW.Procent, NEW."KursVärde", NEW.PlottSkala,
            COALESCE(NEW.StartData, 'x'));
END
--;
CREATE TRIGGER FR_FONDDATA_UPDATE INSTEAD OF UPDATE ON FR_FONDDATA
BEGIN
    UPDATE FONDDATA SET
        KontoId = COALESCE(NEW.KontoId, OLD.KontoId),
        Fond = NEW.Fond,
        FondNr = COALESCE(NULLIF(TRIM(NEW.FondNr), ''), '999 999'),
        "BokförtDatum" = NEW."BokförtDatum",
        Fondandelar = CASE WHEN typeof(NEW.Fondandelar) = 'text' AND replace(trim(NEW.Fondandelar), ',', '.') GLOB '*[0-9]*' AND replace(trim(NEW.Fondandelar), ',', '.') NOT GLOB '*[^0-9.+-]*'
                      AND replace(trim(NEW.Fondandelar), ',', '.') NOT GLOB '*.*.*'
                 THEN CAST(replace(trim(NEW.Fondandelar), ',', '.') AS REAL) ELSE NEW.Fondandelar END,
        KursKr = CASE WHEN typeof(NEW.KursKr) = 'text' AND replace(trim(NEW.KursKr), ',', '.') GLOB '*[0-9]*' AND replace(trim(NEW.KursKr), ',', '.') NOT GLOB '*[^0-9.+-]*'
                      AND replace(trim(NEW.KursKr), ',', '.') NOT GLOB '*.*.*'
                 THEN CAST(replace(trim(NEW.KursKr), ',', '.') AS REAL) ELSE NEW.KursKr END,
        "Andel%" = NEW."Andel%",
        Kontonummer = NEW.Kontonummer,
        Kontoinnehavare = NEW.Kontoinnehavare,
        Namn = NEW.Namn,
        "PlottFärg" = NEW."PlottFärg",
        SenasteDatum = NEW.SenasteDatum,
        SenasteKurs = NEW.SenasteKurs,
        Procent = NEW.Procent,
        "KursVärde" = NEW."KursVärde",
        PlottSkala = NEW.PlottSkala,
        StartData = COALESCE(NEW.StartData, 'x')
    WHERE KontoId = OLD.KontoId;
END
--;
CREATE TRIGGER FR_FONDDATA_DELETE INSTEAD OF DELETE ON FR_FONDDATA
BEGIN
    DELETE FROM FONDDATA WHERE KontoId = OLD.KontoId;
END
