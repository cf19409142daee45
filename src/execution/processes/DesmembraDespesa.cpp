#include "DesmembraDespesa.h"

#include "Banco.h"
#include "DadosVinculadosPessoa.h"
#include "BancoSQL.h"
#include "Excecoes.h"
#include "FuncoesMatematicas.h"
#include "Info.h"

#include <QVariant>

QList<TDespesaDesmembrar> TDesmembraDespesa::Despesas(int idExecucao)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral("select T.ID_TRAMITACAO, T.ID_MOTIVO_TRAMITACAO, T.DT_LANCAMENTO, T.VALOR, "
                                     "T.COMPLEMENTO, T.OBS, T.FRACAO_PAGA, M.DESCRICAO, U.NOME_COMPLETO, M.POSSUI_VALOR, "
                                     "M.VALOR from KOLT_EXECUCAO_TRAMITACAO T left join KOLT_MOTIVO_TRAMITACOES M on "
                                     "M.ID_MOTIVO_TRAMITACAO = T.ID_MOTIVO_TRAMITACAO left join UVE_USUARIOS U on "
                                     "U.CODIGO_USUARIO = T.ID_USUARIO where T.ID_EXECUCAO = :ID "
                                     "order by T.DT_LANCAMENTO, T.ID_TRAMITACAO"));
    consulta.Vincular(QStringLiteral("ID"), idExecucao);
    consulta.Executar();
    QList<TDespesaDesmembrar> despesas;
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

QList<TDividaDesmembrar> TDesmembraDespesa::Dividas(int idExecucao)
{
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(QStringLiteral(
        "select D.D000, D.D010, D.D001, D.D019, D.D004, D.D029, L.LIVRO, D.D026, P.NOME_RAZAO, D.D016, "
        "(select count(*) from KOLT_DETALHE T where T.REF_LDIVIDA = D.D000 and T.STATUS = 12) "
        "from KOLT_LDIVIDA D left join KOLT_LIVROS L on L.REFERENCIAL = D.D002 "
        "left join ROJ_PESSOA P on P.ID_PESSOA = D.D011 where D.ID_EXECUCAO = :ID order by D.D000"));
    consulta.Vincular(QStringLiteral("ID"), idExecucao);
    consulta.Executar();
    QList<TDividaDesmembrar> dividas;
    while (consulta.Proximo()) {
        TDividaDesmembrar d;
        d.Divida = consulta.Valor(0).toInt();
        d.ValorAtual = consulta.Valor(1).toDouble();
        d.Modulo = consulta.Valor(2).toString().trimmed();
        d.Inscricao = consulta.Valor(3).toString().trimmed();
        d.Ano = consulta.Valor(4).toString().trimmed();
        const int status = consulta.Valor(5).toInt();
        d.Situacao = status == 4 && consulta.Valor(10).toInt() > 0 ? QStringLiteral("Excluido")
                                                                   : TextoSituacaoDivida(consulta.Valor(5));
        d.Livro = consulta.Valor(6).isNull() || consulta.Valor(6).toInt() <= 0 ? QStringLiteral("Sem Livro")
                                                                                : consulta.Valor(6).toString();
        d.Folha = consulta.Valor(7).isNull() || consulta.Valor(7).toInt() == -1 ? QString() : consulta.Valor(7).toString();
        d.Devedor = consulta.Valor(8).toString().trimmed();
        const QString estagio = consulta.Valor(9).toString().trimmed();
        d.Ajuizamento = estagio == QStringLiteral("P")   ? QStringLiteral("Em Ajuizamento")
                        : estagio == QStringLiteral("S") ? QStringLiteral("Em Execução")
                                                         : QStringLiteral("Não Ajuizado");
        dividas.append(d);
    }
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
