/*
 * Runs one statement over a long list of keys by cutting the list into slices and binding each
 * slice to the same placeholders. PorFatias does the work: it prepares the statement once with a
 * fixed number of placeholders, then binds, runs and calls back for each slice in turn.
 * LerPorFatias and ExecutarPorFatias differ only in that callback. Condition and binding meet
 * through the names made by Nome, so both must be given the same quantity.
 */
#include "ListaChaves.h"

#include <QStringList>

#include <algorithm>

namespace listaChaves {

QString Nome(int i)
{
    return QStringLiteral("CHAVE%1").arg(i);
}

int Tamanho(int porFatia)
{
    // Zero or a negative size becomes 1, which also keeps the loop in FatiasDeChaves advancing;
    // 5000 becomes 1500.
    return std::clamp(porFatia, 1, ChavesPorLista);
}

// The statement over the slices, each handed to the caller once run.
void PorFatias(const QString &conexao, const QString &sql, const QString &coluna, const QList<int> &chaves,
               const TValoresSQL &valores, int porFatia, const std::function<void(TConsulta &)> &depois)
{
    if (chaves.isEmpty())
        return;
    // A list shorter than a slice narrows the condition to its own length: 3 keys give 3
    // placeholders, not 100.
    const int tamanho = int(std::min<qsizetype>(Tamanho(porFatia), chaves.size()));
    TConsulta consulta(conexao);
    consulta.Preparar(sql.arg(CondicaoFatia(coluna, tamanho)));
    for (const QList<int> &fatia : FatiasDeChaves(chaves, tamanho)) {
        for (const auto &[nome, valor] : valores)
            consulta.Vincular(nome, valor);
        VincularFatia(consulta, fatia, tamanho);
        consulta.Executar();
        depois(consulta);
    }
}

} // namespace listaChaves

QString CondicaoFatia(const QString &coluna, int quantidade)
{
    QStringList marcas;
    marcas.reserve(quantidade);
    for (int i = 0; i < quantidade; ++i)
        marcas.append(u':' + listaChaves::Nome(i));
    return coluna + QStringLiteral(" in (") + marcas.join(QLatin1Char(',')) + QLatin1Char(')');
}

QString NomeChaveFatia(int i)
{
    return listaChaves::Nome(i);
}

void VincularFatia(TConsulta &consulta, const QList<int> &fatia, int quantidade)
{
    // The slice must not be empty, as its last key fills the spare places: {7, 9} with quantidade
    // 4 binds 7, 9, 9, 9.
    for (int i = 0; i < quantidade; ++i)
        consulta.Vincular(listaChaves::Nome(i), fatia.at(std::min<qsizetype>(i, fatia.size() - 1)));
}

void VincularFatia(TConsulta &consulta, const QStringList &fatia, int quantidade)
{
    for (int i = 0; i < quantidade; ++i)
        consulta.Vincular(listaChaves::Nome(i), fatia.at(std::min<qsizetype>(i, fatia.size() - 1)));
}

QList<QList<int>> FatiasDeChaves(const QList<int> &chaves, int porFatia)
{
    const int tamanho = listaChaves::Tamanho(porFatia);
    QList<QList<int>> fatias;
    // With 250 keys and slices of 100 this gives 100, 100 and 50. Repeated keys are not removed,
    // so one that falls in two slices is queried twice.
    for (qsizetype inicio = 0; inicio < chaves.size(); inicio += tamanho)
        fatias.append(chaves.mid(inicio, tamanho));
    return fatias;
}

void LerPorFatias(const QString &conexao, const QString &sql, const QString &coluna, const QList<int> &chaves,
                  const std::function<void(const TConsulta &)> &ler, const TValoresSQL &valores, int porFatia)
{
    listaChaves::PorFatias(conexao, sql, coluna, chaves, valores, porFatia, [&](TConsulta &consulta) {
        while (consulta.Proximo())
            ler(consulta);
    });
}

void ExecutarPorFatias(const QString &conexao, const QString &sql, const QString &coluna, const QList<int> &chaves,
                       const TValoresSQL &valores, int porFatia)
{
    listaChaves::PorFatias(conexao, sql, coluna, chaves, valores, porFatia, [](TConsulta &) {});
}
