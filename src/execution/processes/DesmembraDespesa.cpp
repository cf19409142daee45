/*
 * Reads the expenses and debts of one execution process and works out which debt receives which
 * expense, and how much of it. The two static readers fill the lists the choice is made from;
 * Processar turns the chosen items into rows held in FResultado, which Resultado hands to the
 * caller. Those rows name debts, not processes, because TDesmembramentoProcesso::Desmembrar
 * creates the owning processes later and then places each row by its debt.
 */
#include "DesmembraDespesa.h"

#include "Banco.h"
#include "DadosVinculadosPessoa.h"
#include "BancoSQL.h"
#include "Excecoes.h"
#include "FuncoesMatematicas.h"
#include "Info.h"

#include <QVariant>

#include <algorithm>

QList<TDespesaDesmembrar> TDesmembraDespesa::Despesas(int idExecucao)
{
    TConsulta consulta(AliasPadrao);
    // Left joins keep an expense in the list even when its reason or its user has no matching row;
    // the texts from that side then come back empty.
    consulta.Preparar(QStringLiteral("select T.ID_TRAMITACAO, T.ID_MOTIVO_TRAMITACAO, T.DT_LANCAMENTO, T.VALOR, "
                                     "T.COMPLEMENTO, T.OBS, T.FRACAO_PAGA, M.DESCRICAO, U.NOME_COMPLETO, M.POSSUI_VALOR, "
                                     "M.VALOR from KOLT_EXECUCAO_TRAMITACAO T left join KOLT_MOTIVO_TRAMITACOES M on "
                                     "M.ID_MOTIVO_TRAMITACAO = T.ID_MOTIVO_TRAMITACAO left join UVE_USUARIOS U on "
                                     "U.CODIGO_USUARIO = T.ID_USUARIO where T.ID_EXECUCAO = :ID "
                                     "order by T.DT_LANCAMENTO, T.ID_TRAMITACAO"));
    consulta.Vincular(QStringLiteral("ID"), idExecucao);
    consulta.Executar();
    QList<TDespesaDesmembrar> despesas;
    // The braces fill TDespesaDesmembrar by position, so the select's column order, the indexes
    // here and the order of the struct's fields must change together.
    while (consulta.Proximo())
        despesas.append({consulta.Valor(0).toInt(), consulta.Valor(1).toInt(), consulta.Valor(2).toDateTime(),
                         consulta.Valor(3).toDouble(), consulta.Valor(4).toString(), consulta.Valor(5).toString(),
                         consulta.Valor(6).toDouble(), consulta.Valor(7).toString(),
                         consulta.Valor(8).toString().trimmed(),
                         consulta.Valor(9).toString().trimmed() == QStringLiteral("S") ? QStringLiteral("Não")
                                                                                       : QStringLiteral("Sim"),
                         consulta.Valor(10).toDouble()});
    return despesas;
}

QStringList TDividaDesmembrar::ColunasComTexto()
{
    return {QStringLiteral("D029"), QStringLiteral("D002"), QStringLiteral("D026"), QStringLiteral("D011"),
            QStringLiteral("D016")};
}

QString TDividaDesmembrar::Texto(const QString &coluna) const
{
    // Upper-casing lets "d029" find the same text as "D029". The codes tested below are those
    // ColunasComTexto lists, so a new one has to be added in both places.
    const QString nome = coluna.toUpper();
    if (nome == QLatin1String("D029"))
        return Situacao;
    if (nome == QLatin1String("D002"))
        return Livro;
    if (nome == QLatin1String("D026"))
        return LivroExecucao;
    if (nome == QLatin1String("D011"))
        return Devedor;
    if (nome == QLatin1String("D016"))
        return Ajuizamento;
    return QString();
}

QList<TDividaDesmembrar> TDesmembraDespesa::Dividas(int idExecucao)
{
    TConsulta consulta(AliasPadrao);
    // The tests on D002 and D026 belong to the join conditions, not to the where clause: a debt
    // without a book keeps its line and merely gets a null book number.
    consulta.Preparar(QStringLiteral(
        "select D.D000, D.D010, D.D029, L.LIVRO as LIVRO_DIVIDA, LE.LIVRO as LIVRO_EXECUCAO, P.NOME_RAZAO, D.D016, "
        "(select count(*) from KOLT_DETALHE T where T.REF_LDIVIDA = D.D000 and T.STATUS = 12) "
        "from KOLT_LDIVIDA D left join KOLT_LIVROS L on L.REFERENCIAL = D.D002 and D.D002 > 0 "
        "left join KOLT_LIVROS LE on LE.REFERENCIAL = D.D026 and D.D026 <> -1 "
        "left join ROJ_PESSOA P on P.ID_PESSOA = D.D011 where D.ID_EXECUCAO = :ID"));
    consulta.Vincular(QStringLiteral("ID"), idExecucao);
    consulta.Executar();
    QList<TDividaDesmembrar> dividas;
    while (consulta.Proximo()) {
        TDividaDesmembrar d;
        d.Divida = consulta.Valor(0).toInt();
        d.ValorAtual = consulta.Valor(1).toDouble();
        // Status 4 alone is not enough: with D029 = 4 and two details in status 12 the text is
        // "Excluido", while with no such detail TextoSituacaoDivida supplies it.
        d.Situacao = consulta.Valor(2).toInt() == 4 && consulta.Valor(7).toInt() > 0
                         ? QStringLiteral("Excluido")
                         : TextoSituacaoDivida(consulta.Valor(2));
        // A null number reads as "0" once turned into text.
        const auto texto = [&consulta](int coluna) {
            return consulta.Valor(coluna).isNull() ? QString() : consulta.Valor(coluna).toString().trimmed();
        };
        d.Livro = texto(3).isEmpty() ? QStringLiteral("Sem Livro") : texto(3);
        d.LivroExecucao = texto(4);
        d.Devedor = consulta.Valor(5).toString().trimmed();
        d.Ajuizamento = TextoExecucaoDivida(consulta.Valor(6));
        dividas.append(d);
    }
    // Sorted here: asked of Firebird, the order walks the whole debt table.
    std::sort(dividas.begin(), dividas.end(),
              [](const TDividaDesmembrar &a, const TDividaDesmembrar &b) { return a.Divida < b.Divida; });
    return dividas;
}

QString TDesmembraDespesa::CondicaoDividas(int idExecucao)
{
    // The query that receives this condition must give the debt table the alias A.
    return QStringLiteral("A.ID_EXECUCAO = %1").arg(idExecucao);
}

void TDesmembraDespesa::Processar(TTipoDesmembramento tipo, const QList<TDividaDesmembrar> &dividas,
                                  const QList<TDespesaDesmembrar> &despesas)
{
    const QString titulo = QStringLiteral("Atenção...");
    // Both refusals come before the first append, so a refused call leaves FResultado as it was.
    if (tipo == TTipoDesmembramento::Nenhum)
        throw ERecusa(titulo, QStringLiteral("Para continuar o desmembramento é necessário a seleção de uma opção de "
                                             "desmembramento"));
    if (dividas.isEmpty() || despesas.isEmpty())
        throw ERecusa(titulo, QStringLiteral("Para continuar o desmembramento é necessário a seleção de ao menos uma "
                                             "dívida e uma despesa"));
    // Only the chosen debts enter the total, so their shares add up to the whole expense whatever
    // other debts the process has.
    double total = 0;
    for (const TDividaDesmembrar &divida : dividas)
        total += divida.ValorAtual;
    for (const TDespesaDesmembrar &despesa : despesas) {
        double soma = 0;
        for (int i = 0; i < dividas.size(); ++i) {
            // Copiar keeps this starting value: an expense of 50.00 over two debts gives two rows
            // of 50.00.
            double parte = despesa.Valor;
            if (tipo == TTipoDesmembramento::Ratear) {
                // The last debt takes the remainder instead of its own proportion. An expense of
                // 100.00 over three debts of 300.00 gives 33.33, 33.33 and then 100.00 - 66.66 =
                // 33.34.
                if (i == dividas.size() - 1)
                    parte = despesa.Valor - soma;
                else if (total != 0)
                    parte = despesa.Valor * dividas.at(i).ValorAtual / total;
                else
                    parte = despesa.Valor / dividas.size();
            }
            // Rounding must come before the sum: soma has to hold the shares as they are recorded,
            // or the last debt's remainder would not make up the cents lost.
            parte = RoundDec(parte, 2);
            soma += parte;
            FResultado.append({int(FResultado.size()) + 1, dividas.at(i).Divida, Info.Codigo_Usuario, despesa.Motivo,
                               despesa.Lancamento, parte, despesa.Complemento,
                               despesa.Obs + QStringLiteral("(Conforme Desmembramento da Execução ID Execução: ")
                                   + QString::number(FIdExecucao) + QStringLiteral(")"),
                               despesa.FracaoPaga});
        }
    }
}
