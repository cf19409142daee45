#include "DesmembraDespesa.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "Excecoes.h"
#include "FuncoesMatematicas.h"
#include "Info.h"

#include <QVariant>

QList<TDespesaDesmembrar> TDesmembraDespesa::Despesas(int idExecucao)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select ID_TRAMITACAO, ID_MOTIVO_TRAMITACAO, DT_LANCAMENTO, VALOR, COMPLEMENTO, OBS, "
                                     "FRACAO_PAGA from KOLT_EXECUCAO_TRAMITACAO where ID_EXECUCAO = :ID "
                                     "order by DT_LANCAMENTO, ID_TRAMITACAO"));
    consulta.Vincular(QStringLiteral("ID"), idExecucao);
    consulta.Executar();
    QList<TDespesaDesmembrar> despesas;
    while (consulta.Proximo())
        despesas.append({consulta.Valor(0).toInt(), consulta.Valor(1).toInt(), consulta.Valor(2).toDateTime(),
                         consulta.Valor(3).toDouble(), consulta.Valor(4).toString(), consulta.Valor(5).toString(),
                         consulta.Valor(6).toDouble()});
    return despesas;
}

QList<TDividaDesmembrar> TDesmembraDespesa::Dividas(int idExecucao)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select D000, D010 from KOLT_LDIVIDA where ID_EXECUCAO = :ID order by D000"));
    consulta.Vincular(QStringLiteral("ID"), idExecucao);
    consulta.Executar();
    QList<TDividaDesmembrar> dividas;
    while (consulta.Proximo())
        dividas.append({consulta.Valor(0).toInt(), consulta.Valor(1).toDouble()});
    return dividas;
}

void TDesmembraDespesa::Processar(TTipoDesmembramento tipo, const QList<TDividaDesmembrar> &dividas,
                                  const QList<TDespesaDesmembrar> &despesas)
{
    const QString titulo = QStringLiteral("Atenção...");
    if (tipo == TTipoDesmembramento::Nenhum)
        throw ERecusa(titulo, QStringLiteral("Para continuar o desmembramento é necessário a seleção de uma opção de "
                                             "desmembramento"));
    if (dividas.isEmpty() || despesas.isEmpty())
        throw ERecusa(titulo, QStringLiteral("Para continuar o desmembramento é necessário a seleção de ao menos uma "
                                             "dívida e uma despesa"));
    double total = 0;
    for (const TDividaDesmembrar &divida : dividas)
        total += divida.ValorAtual;
    for (const TDespesaDesmembrar &despesa : despesas) {
        double soma = 0;
        for (int i = 0; i < dividas.size(); ++i) {
            double parte = despesa.Valor;
            if (tipo == TTipoDesmembramento::Ratear) {
                if (i == dividas.size() - 1)
                    parte = despesa.Valor - soma;
                else if (total != 0)
                    parte = despesa.Valor * dividas.at(i).ValorAtual / total;
                else
                    parte = despesa.Valor / dividas.size();
            }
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
