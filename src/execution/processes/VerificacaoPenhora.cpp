#include "VerificacaoPenhora.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "Excecoes.h"
#include "Fabricas.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <functional>
#include <QStringList>

namespace {

// Keys bound per statement.
constexpr int vp_PorGrupo = 100;
// From this many keys on, the rows are read whole once and matched here: a
// long list (a batch's every debt) would take hundreds of statements for
// the few rows the lot and protest tables hold.
constexpr int vp_LeituraInteira = 2000;

// Runs sql, whose "%1" takes the condition on the key column coluna, once
// per group of keys; ler receives each row of the listed keys, and, for a
// list read whole, the other rows too (the caller answers for its list).
void vp_PorGrupos(const QList<int> &chaves, const QString &coluna, const QString &sql,
                  const std::function<void(const TConsulta &)> &ler)
{
    if (chaves.size() >= vp_LeituraInteira) {
        TConsulta consulta(AliasPadrao);
        consulta.Preparar(sql.arg(QStringLiteral("1 = 1")));
        consulta.Executar();
        while (consulta.Proximo())
            ler(consulta);
        return;
    }
    for (int inicio = 0; inicio < chaves.size(); inicio += vp_PorGrupo) {
        const int quantidade = int(qMin<qsizetype>(vp_PorGrupo, chaves.size() - inicio));
        QStringList marcas;
        for (int i = 0; i < quantidade; ++i)
            marcas.append(QStringLiteral(":D%1").arg(i));
        TConsulta consulta(AliasPadrao);
        consulta.Preparar(sql.arg(coluna + QStringLiteral(" in (") + marcas.join(QLatin1Char(',')) + QLatin1Char(')')));
        for (int i = 0; i < quantidade; ++i)
            consulta.Vincular(QStringLiteral("D%1").arg(i), chaves.at(inicio + i));
        consulta.Executar();
        while (consulta.Proximo())
            ler(consulta);
    }
}

} // namespace

QList<int> ListaDividasPenhora(const QString &dividas)
{
    QList<int> chaves;
    for (const QString &item : dividas.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int chave = item.trimmed().toInt(&ok);
        if (!ok)
            throw ERecusa(QStringLiteral("Verificar Dívidas"),
                          QStringLiteral("Referência de dívida inválida: \"%1\".").arg(item.trimmed()));
        chaves.append(chave);
    }
    return chaves;
}

QList<int> DividasDaExecucao(int idExecucao)
{
    // Sorted here: asked for the key order, the server would walk every
    // debt in key order to find the process's few.
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select D000 from KOLT_LDIVIDA where ID_EXECUCAO = :EXECUCAO"));
    consulta.Vincular(QStringLiteral("EXECUCAO"), idExecucao);
    consulta.Executar();
    QList<int> dividas;
    while (consulta.Proximo())
        dividas.append(consulta.Valor(0).toInt());
    std::sort(dividas.begin(), dividas.end());
    return dividas;
}

TRetornoPenhora TPenhora::EmPenhora(int idDivida)
{
    return EmPenhora(QList<int>{idDivida}).constFirst();
}

QList<TRetornoPenhora> TPenhora::EmPenhora(const QList<int> &dividas)
{
    // The first open lot row of each debt, in lot order. The lots' texts
    // are made once a lot and shared by its debts.
    QHash<int, TRetornoPenhora> achadas;
    QHash<int, QString> lotes;
    vp_PorGrupos(dividas, QStringLiteral("D.ID_DIVIDA"),
                 QStringLiteral("select D.ID_DIVIDA, D.LIBERAR_ACORDO, D.LIBERAR_GUIA, P.NR_PENHORA, P.ANO_PENHORA, "
                                "D.ID_PENHORA from KOLT_PENHORA_DETALHE D join KOLT_PENHORA P on "
                                "(P.ID_PENHORA = D.ID_PENHORA) where (P.ST_PENHORA = 0) and (%1) order by D.ID_PENHORA"),
                 [&](const TConsulta &c) {
                     const int divida = c.Valor(0).toInt();
                     if (achadas.contains(divida))
                         return;
                     const int idLote = c.Valor(5).toInt();
                     auto lote = lotes.constFind(idLote);
                     if (lote == lotes.cend())
                         lote = lotes.insert(idLote, c.Valor(3).toString() + QLatin1Char('/') + c.Valor(4).toString());
                     TRetornoPenhora r;
                     r.EmPenhora = true;
                     r.IDDivida = divida;
                     r.LiberadaParaAcordo = c.Valor(1).toInt() == 1;
                     r.LiberadaParaGuia = c.Valor(2).toInt() == 1;
                     r.LotePenhora = *lote;
                     achadas.insert(divida, r);
                 });
    QList<TRetornoPenhora> retorno;
    retorno.reserve(dividas.size());
    for (int divida : dividas) {
        const auto achada = achadas.constFind(divida);
        if (achada != achadas.cend()) {
            retorno.append(*achada);
            continue;
        }
        TRetornoPenhora livre;
        livre.IDDivida = divida;
        retorno.append(std::move(livre));
    }
    return retorno;
}

QList<TRetornoPenhora> TPenhora::EmPenhora(const QString &dividas)
{
    return EmPenhora(ListaDividasPenhora(dividas));
}

QList<TRetornoPenhora> TPenhora::DividasEmPenhoraExecucao(int idExecucao)
{
    return EmPenhora(DividasDaExecucao(idExecucao));
}

bool TProtesto::EmProtesto(int idDivida)
{
    return EmProtesto(QList<int>{idDivida});
}

bool TProtesto::EmProtesto(const QList<int> &dividas)
{
    QSet<int> protestadas;
    vp_PorGrupos(dividas, QStringLiteral("ID_DIVIDA"),
                 QStringLiteral("select ID_DIVIDA from KOLT_PROTESTO_DIVIDA where (DT_RETORNO is null) and (%1)"),
                 [&protestadas](const TConsulta &c) { protestadas.insert(c.Valor(0).toInt()); });
    for (int divida : dividas)
        if (protestadas.contains(divida))
            return true;
    return false;
}

bool TProtesto::EmProtesto(const QString &dividas)
{
    return EmProtesto(ListaDividasPenhora(dividas));
}

bool TProtesto::EmProtestoExecucao(int idExecucao)
{
    return EmProtesto(DividasDaExecucao(idExecucao));
}

void RegistrarVerificacaoPenhora()
{
    TFabrica<IPenhora>::Registrar([] { return std::make_unique<TPenhora>(); });
    TFabrica<IProtesto>::Registrar([] { return std::make_unique<TProtesto>(); });
}
