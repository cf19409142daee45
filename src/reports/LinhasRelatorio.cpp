/*
 * Builds the in-memory lines that reports print and reads the debts behind a payment. A caller
 * creates the data set with NovasLinhas and fills it with GravarLinha; BandaDoTipo then ties a
 * detail band to the lines by their TIPO value.
 */
#include "LinhasRelatorio.h"

#include "BandasLayout.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "FuncoesMatematicas.h"

std::unique_ptr<TConjuntoDados> NovasLinhas(const QString &nome, const QList<TCampoLinha> &campos)
{
    auto linhas = std::make_unique<TConjuntoDados>(nome);
    for (const TCampoLinha &c : campos) {
        TCampo campo = NovoCampo(c.Nome, c.Tipo, c.Rotulo.isEmpty() ? c.Nome : c.Rotulo);
        if (c.Tipo == QMetaType::Double)
            campo.FormatoExibicao = QStringLiteral("#,##0.00");
        linhas->AdicionarCampo(campo);
    }
    // CriarDados comes after the loop because the data set takes its structure from the fields
    // added so far.
    linhas->CriarDados();
    return linhas;
}

double ValorLido(const QVariant &valor)
{
    return RoundDec(NumeroOuZero(valor), 2);
}

void GravarLinha(TConjuntoDados &linhas, const QList<std::pair<QString, QVariant>> &valores)
{
    linhas.Adicionar();
    for (const auto &[campo, valor] : valores)
        linhas.DefinirValor(campo, valor);
    linhas.Gravar();
}

TBandaLayout BandaDoTipo(TConjuntoDados *linhas, int tipo, const QString &nome, double altura)
{
    TBandaLayout banda = BandasLayout::NovaBanda(TTipoBanda::Detalhe, nome, altura);
    // The condition reads the current line when it is evaluated, not when the band is made, so
    // linhas must outlive the layout that holds this band.
    banda.Banda.Condicao = [linhas, tipo] { return linhas->Valor(QStringLiteral("TIPO")).toInt() == tipo; };
    return banda;
}

QList<QStringList> DividasDoPagamento(int numeroAcordo, int tipo)
{
    TConsulta consulta(AliasPadrao);
    // One statement serves both kinds: the tests on :TIPO switch off the branches that do not
    // apply. The plain union, unlike union all, returns a debt once when it is both in the
    // agreement now and in its history. The left joins keep a detail whose debt is not found, with
    // empty texts.
    consulta.Preparar(QStringLiteral(
        "select D.D000 as REFDIVIDA, D.D001 as MODULO, cast(T.DESCRICAO as varchar(35)) as TRIBUTO, D.D045 as ANO"
        " from ZEQ_LOTE_PARCELAS_DET tlpd left join KOLT_LDIVIDA D on (D.D000 = tlpd.REF_ORIGEM)"
        " left join ZEQ_TRIBUTOS T on (T.TRIBUTO = D.D020)"
        " where tlpd.REF_LOTE = :NUMEROACORDO and :TIPO = 1 and :NUMEROACORDO <> 0"
        " union select D.D000, D.D001, cast(T.DESCRICAO as varchar(35)), D.D045 from KOLT_LDIVIDA D"
        " left join ZEQ_TRIBUTOS T on (T.TRIBUTO = D.D020)"
        " where D.D012 = :NUMEROACORDO and :TIPO = 0 and :NUMEROACORDO <> 0"
        " union select D.D000, D.D001, cast(T.DESCRICAO as varchar(35)), D.D045 from KOLT_ACORDOS_HISTORICO AH"
        " left join KOLT_LDIVIDA D on (AH.REF_DIVIDA = D.D000) left join ZEQ_TRIBUTOS T on (T.TRIBUTO = D.D020)"
        " where AH.REF_ACORDO = :NUMEROACORDO and :TIPO = 0 and :NUMEROACORDO <> 0 order by 1"));
    consulta.Vincular(QStringLiteral("NUMEROACORDO"), numeroAcordo);
    consulta.Vincular(QStringLiteral("TIPO"), tipo);
    consulta.Executar();
    QList<QStringList> dividas;
    while (consulta.Proximo())
        dividas << QStringList{consulta.Valor(0).toString(), consulta.Valor(1).toString().trimmed(),
                               consulta.Valor(2).toString().trimmed(), consulta.Valor(3).toString().trimmed()};
    return dividas;
}
