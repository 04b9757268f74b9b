// The document's writes and reads of the household's history: the money put in and the prices
// as they were given, in the program's own tables.
#include "document/funddocument.h"

bool FundDocument::addMoneyPutIn(int kontoId, int day, double amount, double shares, QSqlError* error) {
    Change change(*this);
    if (!HouseholdTables::addAmount(m_db.db(), kontoId, day, amount, shares, error)) return false;
    announce(true, -1);
    return change.commit(error);
}

bool FundDocument::moneyPutIn(QVector<HouseholdTables::Amount>* amounts, QSqlError* error) const {
    return HouseholdTables::amounts(m_db.db(), amounts, error);
}

bool FundDocument::exactPrices(QHash<int, QMap<int, double>>* prices, QSqlError* error) const {
    return HouseholdTables::allPrices(m_db.db(), prices, error);
}

bool FundDocument::exactPricesOf(int kontoId, QMap<int, double>* prices, QSqlError* error) const {
    return HouseholdTables::prices(m_db.db(), kontoId, prices, error);
}

bool FundDocument::holdingFacts(QVector<HouseholdTables::HoldingFacts>* facts, QSqlError* error) const {
    return HouseholdTables::holdingFacts(m_db.db(), facts, error);
}

bool FundDocument::storeExactPrices(int kontoId, const QVector<int>& days, const QVector<double>& prices,
                                    QSqlError* error) {
    return HouseholdTables::storePrices(m_db.db(), kontoId, days, prices, error, &m_kept);
}
