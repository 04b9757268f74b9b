-- The example fund file "Tarka_exempel.mdb": six made-up holdings of Anna, Bo and Cilla Tarka
-- with one price point a day. The caller has made temp.ExempelDagar (Forsta, Sista):
-- the day numbers of the first day (fifteen months back) and of the last (yesterday).
-- Statements are separated by a line holding only "--;".

-- The holdings' fixed data; dates and latest prices follow from the curves below.
INSERT INTO FONDDATA (KontoId, Fond, FondNr, Fondandelar, KursKr, "Andel%", Kontonummer,
                      Kontoinnehavare, Namn, "PlottFärg", SenasteKurs, Procent, "KursVärde", PlottSkala, StartData)
VALUES
 (1, 'Aktiefond Sverige',  '123 456',  850.5, 112.4, 40, '5512-300 411', '640312-1234', 'Anna Tarka',   255, '0', '0 %', '0', ' 1. 2. 3.', 'x'),
 (2, 'Globalfond Index',   '234 567', 1200,   105.5, 35, '5512-300 411', '640312-1234', 'Anna Tarka', 49152, '0', '0 %', '0', '', 'x'),
 (3, 'Räntefond Kort',     '345 678', 2400,    98.2, 25, '5512-300 411', '640312-1234', 'Anna Tarka', 16711680, '0', '0 %', '0', '', 'x'),
 (4, 'Tillväxtmarknader',  '456 789',  310.25, 245.8, 60, '5512-871 020', '610927-5678', 'Bo Tarka', 33023, '0', '0 %', '0', '', 'x'),
 (5, 'Teknikfond Global',  '567 890',  520,    151.75, 40, '5512-871 020', '610927-5678', 'Bo Tarka', 16711935, '0', '0 %', '0', '', 'x'),
 (6, 'Aktiekonto hela',    '999 999',    1, 250000,   0, '5512-904 118', '581104-2468', 'Cilla Tarka', 8421376, '0', '0 %', '0', '', 'x')
--;
-- How each curve wanders: first day (days after Forsta), seed, drift and spread of the
-- daily change in hundredths of a per cent.
CREATE TEMP TABLE ExempelKurs (KontoId INTEGER, Start INTEGER, Seed INTEGER, Drift INTEGER, Spread INTEGER)
--;
INSERT INTO ExempelKurs VALUES
 (1,   0, 1234567,  5, 110),
 (2,   0, 7654321,  4,  90),
 (3,  30, 2468013,  1,  15),
 (4,   0, 1357911,  3, 160),
 (5,  60, 9876543,  8, 190),
 (6,   0, 1122334,  4,  70)
--;
-- The level of each curve day by day, 10000 = the start price; a seeded linear
-- congruential walk, so the same dates give the same file.
CREATE TEMP TABLE ExempelNiva AS
WITH RECURSIVE walk (KontoId, XCord, Level, Seed, Drift, Spread, Sista) AS (
    SELECT k.KontoId, d.Forsta + k.Start, 10000, k.Seed, k.Drift, k.Spread, d.Sista
    FROM ExempelKurs k, ExempelDagar d
    UNION ALL
    SELECT KontoId, XCord + 1,
           Level + Level * ((((Seed * 1103515245 + 12345) % 2147483648) / 65536) % (2 * Spread + 1) - Spread + Drift) / 10000,
           (Seed * 1103515245 + 12345) % 2147483648, Drift, Spread, Sista
    FROM walk
    WHERE XCord < Sista
)
SELECT KontoId, XCord, Level FROM walk
--;
INSERT INTO PLOTTDATA (FondNr, XCord, YCord, KontoId)
SELECT f.FondNr, n.XCord, CAST(round((n.Level - 10000) / 100.0) AS INTEGER), n.KontoId
FROM ExempelNiva n JOIN FONDDATA f ON f.KontoId = n.KontoId
ORDER BY n.KontoId, n.XCord
--;
-- The start date is the day of the first point.
UPDATE FONDDATA SET "BokförtDatum" =
    (SELECT date('1899-12-30', '+' || min(XCord) || ' days') FROM PLOTTDATA p WHERE p.KontoId = FONDDATA.KontoId)
--;
-- The latest price: the day, the price with a decimal comma, the change and the value.
UPDATE FONDDATA SET
    SenasteDatum = (SELECT max(XCord) FROM ExempelNiva n WHERE n.KontoId = FONDDATA.KontoId),
    SenasteKurs = 'Senaste : ' || replace(printf('%.2f', KursKr *
        (SELECT Level FROM ExempelNiva n WHERE n.KontoId = FONDDATA.KontoId ORDER BY XCord DESC LIMIT 1) / 10000.0), '.', ','),
    Procent = (SELECT YCord FROM PLOTTDATA p WHERE p.KontoId = FONDDATA.KontoId ORDER BY XCord DESC LIMIT 1) || ' %'
--;
-- The start value: shares times the start price. A booked annual statement leaves it as it is.
UPDATE FONDDATA SET "VärdeKr" = Fondandelar * KursKr
--;
-- Holding 2 has booked the annual statement in the February of the period: its first
-- start data stand in StartData, its own columns hold the new date, shares and price.
CREATE TEMP TABLE ExempelBokning AS
SELECT min(dn) AS Dag FROM (
    SELECT CAST(julianday(y || '-02-15') - julianday('1899-12-30') AS INTEGER) AS dn
    FROM (SELECT CAST(strftime('%Y', date('1899-12-30', '+' || Forsta || ' days')) AS INTEGER) + k.n AS y
          FROM ExempelDagar, (SELECT 0 AS n UNION ALL SELECT 1 UNION ALL SELECT 2) k))
WHERE dn > (SELECT Forsta + 30 FROM ExempelDagar) AND dn < (SELECT Sista FROM ExempelDagar)
--;
UPDATE FONDDATA SET
    StartData = "BokförtDatum" || '¶' || replace(printf('%.4f', Fondandelar), '.', ',') || '¶'
        || replace(CAST(KursKr AS TEXT), '.', ',') || '¶' || CAST(round(Fondandelar * KursKr) AS INTEGER) || '¶',
    "BokförtDatum" = (SELECT date('1899-12-30', '+' || Dag || ' days') FROM ExempelBokning),
    Fondandelar = 1250.8,
    KursKr = round(KursKr * (SELECT n.Level FROM ExempelNiva n, ExempelBokning b
                             WHERE n.KontoId = 2 AND n.XCord = b.Dag) / 10000.0, 2),
    "Andel%" = 36
WHERE KontoId = 2
--;
-- The value now: shares times the latest price, in whole kronor; "-" without a fund number.
UPDATE FONDDATA SET
    "KursVärde" = CASE WHEN FondNr = '999 999' THEN '-' ELSE
        CAST(CAST(round(Fondandelar * CAST(replace(substr(SenasteKurs, 11), ',', '.') AS REAL)) AS INTEGER) AS TEXT) END
--;
DROP TABLE temp.ExempelBokning
--;
DROP TABLE temp.ExempelNiva
--;
DROP TABLE temp.ExempelKurs
--;
DROP TABLE temp.ExempelDagar
