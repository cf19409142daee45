/*
 * Answers whether debts are held by an open seizure lot or under protest. Penhora() and Protesto()
 * give the registered factory's object when there is one, and otherwise one of the two classes
 * here, which read the tables directly. On the seizure side the list and process forms come down
 * to the single-debt read; on the protest side Protestadas and EmProtestoExecucao use set queries.
 * LotePenhoraBloqueio turns the seizure answer into the lot text that blocks a guide.
 */
#include "PenhoraProtesto.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "CatalogoBanco.h"
#include "Fabricas.h"
#include "ListaChaves.h"

#include <QSet>

namespace {

// The plain reads, one debt a statement, for a program part run without
// the execution processes' checks.
class TPenhoraSimples final : public IPenhora
{
public:
    TRetornoPenhora EmPenhora(int idDivida) override
    {
        TConsulta lote(AliasPadrao);
        lote.Preparar(QStringLiteral(
            "select D.LIBERAR_ACORDO, D.LIBERAR_GUIA, P.NR_PENHORA, P.ANO_PENHORA from KOLT_PENHORA_DETALHE D "
            "join KOLT_PENHORA P on (P.ID_PENHORA = D.ID_PENHORA) "
            "where (D.ID_DIVIDA = :DIVIDA) and (P.ST_PENHORA = 0) order by D.ID_PENHORA"));
        lote.Vincular(QStringLiteral("DIVIDA"), idDivida);
        lote.Executar();
        TRetornoPenhora retorno;
        retorno.IDDivida = idDivida;
        // Only the first row counts: a debt in open lots 5 and 9 is answered by lot 5. Without a
        // row the struct's defaults stand, not held and free for both uses.
        if (lote.Proximo()) {
            retorno.EmPenhora = true;
            // Only 1 releases the debt; a null flag reads as 0 and keeps it held, unlike the
            // struct's defaults.
            retorno.LiberadaParaAcordo = lote.Valor(0).toInt() == 1;
            retorno.LiberadaParaGuia = lote.Valor(1).toInt() == 1;
            retorno.LotePenhora = lote.Valor(2).toString() + QLatin1Char('/') + lote.Valor(3).toString();
        }
        return retorno;
    }

    QList<TRetornoPenhora> EmPenhora(const QList<int> &dividas) override
    {
        QList<TRetornoPenhora> retorno;
        for (int divida : dividas)
            retorno.append(EmPenhora(divida));
        return retorno;
    }

    // The ids are collected first and then asked one by one, so a process with 40 debts costs 41
    // statements.
    QList<TRetornoPenhora> DividasEmPenhoraExecucao(int idExecucao) override
    {
        TConsulta consulta(AliasPadrao);
        consulta.Preparar(QStringLiteral("select D000 from KOLT_LDIVIDA where ID_EXECUCAO = :EXECUCAO order by D000"));
        consulta.Vincular(QStringLiteral("EXECUCAO"), idExecucao);
        consulta.Executar();
        QList<int> dividas;
        while (consulta.Proximo())
            dividas.append(consulta.Valor(0).toInt());
        return EmPenhora(dividas);
    }
};

class TProtestoSimples final : public IProtesto
{
public:
    // The protest table may be absent from a database. It is looked up once per object, and
    // without it every method answers that nothing is under protest.
    TProtestoSimples() : FTabela(ExisteTabela(AliasPadrao, QStringLiteral("KOLT_PROTESTO_DIVIDA"))) {}

    bool EmProtesto(int idDivida) override
    {
        if (!FTabela)
            return false;
        return ValorUnicoSQL(AliasPadrao,
                             QStringLiteral("select count(*) from KOLT_PROTESTO_DIVIDA where (ID_DIVIDA = :DIVIDA) "
                                            "and (DT_RETORNO is null)"),
                             {{QStringLiteral("DIVIDA"), idDivida}})
                   .toInt()
               > 0;
    }

    bool EmProtesto(const QList<int> &dividas) override
    {
        // Stops at the first hit: of debts 4, 7 and 9 with only 7 protested, 9 is not queried.
        for (int divida : dividas)
            if (EmProtesto(divida))
                return true;
        return false;
    }

    QList<int> Protestadas(const QList<int> &dividas) override
    {
        QSet<int> abertas;
        if (FTabela)
            LerPorFatias(AliasPadrao,
                         QStringLiteral("select ID_DIVIDA from KOLT_PROTESTO_DIVIDA where (DT_RETORNO is null) and (%1)"),
                         QStringLiteral("ID_DIVIDA"), dividas,
                         [&abertas](const TConsulta &c) { abertas.insert(c.Valor(0).toInt()); });
        QList<int> protestadas;
        // The set has no order, so the input list is walked again: 8, 3, 8 with both open gives 8,
        // 3, 8, repeats included.
        for (int divida : dividas)
            if (abertas.contains(divida))
                protestadas.append(divida);
        return protestadas;
    }

    bool EmProtestoExecucao(int idExecucao) override
    {
        if (!FTabela)
            return false;
        return ValorUnicoSQL(AliasPadrao,
                             QStringLiteral("select count(*) from KOLT_PROTESTO_DIVIDA p join KOLT_LDIVIDA d "
                                            "on (d.D000 = p.ID_DIVIDA) where (d.ID_EXECUCAO = :EXECUCAO) "
                                            "and (p.DT_RETORNO is null)"),
                             {{QStringLiteral("EXECUCAO"), idExecucao}})
                   .toInt()
               > 0;
    }

private:
    bool FTabela = false;
};

} // namespace

std::unique_ptr<IPenhora> Penhora()
{
    if (TFabrica<IPenhora>::Registrada())
        return TFabrica<IPenhora>::Criar();
    return std::make_unique<TPenhoraSimples>();
}

std::unique_ptr<IProtesto> Protesto()
{
    if (TFabrica<IProtesto>::Registrada())
        return TFabrica<IProtesto>::Criar();
    return std::make_unique<TProtestoSimples>();
}

QString LotePenhoraBloqueio(int idDivida)
{
    // A lot that releases guides gives the same empty text as no lot; LiberadaParaAcordo plays no
    // part.
    const TRetornoPenhora retorno = Penhora()->EmPenhora(idDivida);
    return retorno.EmPenhora && !retorno.LiberadaParaGuia ? retorno.LotePenhora : QString();
}
