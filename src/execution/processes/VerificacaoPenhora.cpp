#include "VerificacaoPenhora.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "Excecoes.h"
#include "Fabricas.h"
#include "ListaChaves.h"

#include <QHash>
#include <algorithm>
#include <functional>
#include <vector>
#include <QStringList>

namespace {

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
    LerPorFatias(AliasPadrao, sql, coluna, chaves, ler);
}

// The found keys' positions, for matching a long list of keys against
// the few rows found: a table over the found keys' range when that range
// is no wider than a few times the list (a batch's debts), a hash
// otherwise. A table lookup is an index where a hash lookup hashes and
// probes, which over a batch's every debt is most of the check's time.
class TPosicoesChaves
{
public:
    TPosicoesChaves(const QList<int> &achadas, qsizetype tamanhoLista)
    {
        if (achadas.isEmpty())
            return;
        const auto [menor, maior] = std::minmax_element(achadas.cbegin(), achadas.cend());
        const qint64 faixa = qint64(*maior) - qint64(*menor) + 1;
        if (faixa <= 4 * qint64(tamanhoLista) + 1024) {
            FMenor = *menor;
            FTabela.assign(std::size_t(faixa), -1);
            for (qsizetype i = achadas.size() - 1; i >= 0; --i)
                FTabela[std::size_t(achadas.at(i) - FMenor)] = int(i);
            return;
        }
        for (qsizetype i = achadas.size() - 1; i >= 0; --i)
            FHash.insert(achadas.at(i), int(i));
    }

    // The first position of the key among the found ones, or -1.
    int Posicao(int chave) const
    {
        if (!FTabela.empty()) {
            const qint64 indice = qint64(chave) - FMenor;
            return indice >= 0 && indice < qint64(FTabela.size()) ? FTabela[std::size_t(indice)] : -1;
        }
        return FHash.value(chave, -1);
    }

private:
    qint64 FMenor = 0;
    std::vector<int> FTabela;
    QHash<int, int> FHash;
};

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
    // The open lot rows of the debts, in lot order; a debt's first is its
    // answer. The lots' texts are made once a lot and shared by its debts.
    QList<int> chaves;
    QList<TRetornoPenhora> achadas;
    QHash<int, QString> lotes;
    vp_PorGrupos(dividas, QStringLiteral("D.ID_DIVIDA"),
                 QStringLiteral("select D.ID_DIVIDA, D.LIBERAR_ACORDO, D.LIBERAR_GUIA, P.NR_PENHORA, P.ANO_PENHORA, "
                                "D.ID_PENHORA from KOLT_PENHORA_DETALHE D join KOLT_PENHORA P on "
                                "(P.ID_PENHORA = D.ID_PENHORA) where (P.ST_PENHORA = 0) and (%1) order by D.ID_PENHORA"),
                 [&](const TConsulta &c) {
                     const int idLote = c.Valor(5).toInt();
                     auto lote = lotes.constFind(idLote);
                     if (lote == lotes.cend())
                         lote = lotes.insert(idLote, c.Valor(3).toString() + QLatin1Char('/') + c.Valor(4).toString());
                     TRetornoPenhora r;
                     r.EmPenhora = true;
                     r.IDDivida = c.Valor(0).toInt();
                     r.LiberadaParaAcordo = c.Valor(1).toInt() == 1;
                     r.LiberadaParaGuia = c.Valor(2).toInt() == 1;
                     r.LotePenhora = *lote;
                     chaves.append(r.IDDivida);
                     achadas.append(std::move(r));
                 });
    const TPosicoesChaves posicoes(chaves, dividas.size());
    QList<TRetornoPenhora> retorno(dividas.size());
    TRetornoPenhora *saida = retorno.data();
    for (qsizetype i = 0; i < dividas.size(); ++i) {
        const int divida = dividas.at(i);
        const int posicao = posicoes.Posicao(divida);
        if (posicao >= 0)
            saida[i] = achadas.at(posicao);
        else
            saida[i].IDDivida = divida;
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

namespace {

// The unreturned protest rows of the debts (and, for a long list, of
// every debt), in no order.
QList<int> vp_ProtestosAbertos(const QList<int> &dividas)
{
    QList<int> abertas;
    vp_PorGrupos(dividas, QStringLiteral("ID_DIVIDA"),
                 QStringLiteral("select ID_DIVIDA from KOLT_PROTESTO_DIVIDA where (DT_RETORNO is null) and (%1)"),
                 [&abertas](const TConsulta &c) { abertas.append(c.Valor(0).toInt()); });
    return abertas;
}

} // namespace

bool TProtesto::EmProtesto(const QList<int> &dividas)
{
    const QList<int> abertas = vp_ProtestosAbertos(dividas);
    if (abertas.isEmpty())
        return false;
    const TPosicoesChaves posicoes(abertas, dividas.size());
    for (int divida : dividas)
        if (posicoes.Posicao(divida) >= 0)
            return true;
    return false;
}

QList<int> TProtesto::Protestadas(const QList<int> &dividas)
{
    const QList<int> abertas = vp_ProtestosAbertos(dividas);
    QList<int> protestadas;
    if (abertas.isEmpty())
        return protestadas;
    const TPosicoesChaves posicoes(abertas, dividas.size());
    for (int divida : dividas)
        if (posicoes.Posicao(divida) >= 0)
            protestadas.append(divida);
    return protestadas;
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
