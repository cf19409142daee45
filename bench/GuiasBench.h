#pragma once

// What the payment guides need of a generated set, shared by the benchmarks
// that make guides: an updater formula of constants, the two guide formulas
// of four accounts, their parameters, and the columns and numbering the
// program's upgrade steps give the guide tables. Run on the open copy,
// outside the clock.

#include "Banco.h"
#include "BancoSQL.h"
#include "CatalogoBanco.h"
#include "ComparacaoBench.h"
#include "FuncoesDatas.h"
#include "Info.h"
#include "LayoutDocumento.h"
#include "PassosKOLT.h"

#include <QList>
#include <QRectF>
#include <QStringList>

#include <utility>

// A calculation formula of the module, its lines as (result, expression).
inline int CriarFormulaBench(int tipo, const QList<std::pair<QString, QString>> &linhas)
{
    const int codigo =
        ValorUnicoSQL(AliasPadrao, QStringLiteral("select coalesce(max(CODIGO), 0) + 1 from UVE_FORMULAS_DE_CALCULO"), {}).toInt();
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into UVE_FORMULAS_DE_CALCULO (CODIGO, MODULO, NOME, TIPO, COMPETENCIA, TABELA, ATIVO) "
                               "values (:C, 'KOLT', :N, :T, '', 'KOLT_LDivida', 1)"),
                {{QStringLiteral("C"), codigo}, {QStringLiteral("N"), QStringLiteral("Bench %1").arg(tipo)}, {QStringLiteral("T"), tipo}});
    int ordem = 0;
    for (const auto &linha : linhas) {
        const int item =
            ValorUnicoSQL(AliasPadrao, QStringLiteral("select coalesce(max(REF_FORMULA_ITEM), 0) + 1 from UVE_FORMULA"), {}).toInt();
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("insert into UVE_FORMULA (REF_FORMULA_ITEM, CODIGO, ORDEM, RESULTADO, EXPRESSAO) "
                                   "values (:I, :C, :O, :R, :E)"),
                    {{QStringLiteral("I"), item}, {QStringLiteral("C"), codigo}, {QStringLiteral("O"), ++ordem},
                     {QStringLiteral("R"), linha.first}, {QStringLiteral("E"), linha.second}});
    }
    return codigo;
}

inline void ParametroBench(const QString &codigo, const QString &valor)
{
    ExecutarSQL(AliasPadrao, QStringLiteral("delete from UVE_PARAMETROS where MODULO = 'KOLT' and PARAMETRO = :P"),
                {{QStringLiteral("P"), codigo}});
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into UVE_PARAMETROS (MODULO, PARAMETRO, COMPETENCIA, TIPO, TAMANHO, DECIMAIS, VALOR) "
                               "values ('KOLT', :P, '', 'C', 20, 0, :V)"),
                {{QStringLiteral("P"), codigo}, {QStringLiteral("V"), valor}});
}

// The formulas and parameters of guides. The generated set stands at the
// base schema: the guide's responsible person and calculation date, and
// the protests' table the updater reads, come with the program's upgrade
// steps.
inline void PrepararGuiasBench()
{
    CriarProtestosBench();
    CriarCampoKOLT(QStringLiteral("ZEQ_LOTE_PARCELAS"), QStringLiteral("RESPONSAVEL_GUIA"), QStringLiteral("INTEGER"));
    CriarCampoKOLT(QStringLiteral("ZEQ_LOTE_PARCELAS"), QStringLiteral("DT_CALCULO"), QStringLiteral("TIMESTAMP"));
    Info.Data = ServerNow().date();
    QList<std::pair<QString, QString>> atualizacao;
    for (const char *saida : {"P_JUROS_CONT", "P_GARE", "P_GRU", "P_HONORARIOS", "P_CORRIGIDO"})
        atualizacao.append({QString::fromLatin1(saida), QStringLiteral("0")});
    atualizacao.append({QStringLiteral("P_MULTA"), QStringLiteral("1.5")});
    atualizacao.append({QStringLiteral("P_JUROS"), QStringLiteral("0.75")});
    atualizacao.append({QStringLiteral("P_CORRECAO"), QStringLiteral("0.25")});
    const QList<std::pair<QString, QString>> guia = {
        {QStringLiteral("I_CONTAS"), QStringLiteral("Array(101; 102; 103; 104)")},
        {QStringLiteral("I_CONTAS_VALOR"),
         QStringLiteral("Array(I_Valor_Imposto + I_Valor_Taxa; I_Juros; I_Correcao; I_Multa)")}};
    ParametroBench(QStringLiteral("ATUA_DAT"), QStringLiteral("0"));
    ParametroBench(QStringLiteral("FORMGUIE"), QString::number(CriarFormulaBench(2, atualizacao)));
    ParametroBench(QStringLiteral("FORMDIVA"), QString::number(CriarFormulaBench(1, guia)));
    ParametroBench(QStringLiteral("FORMEXEA"), QString::number(CriarFormulaBench(4, guia)));
    AtualizaGenerator(QStringLiteral("ZEQ_LOTE_PARCELAS_T01"), QStringLiteral("ZEQ_LOTE_PARCELAS"), QStringLiteral("REFERENCIAL"));
    AtualizaGenerator(QStringLiteral("ZEQ_LOTE_PARCELAS_DET_T01"), QStringLiteral("ZEQ_LOTE_PARCELAS_DET"),
                      QStringLiteral("REFERENCIAL"));
}

// A stored layout of one detail band showing the fields side by side.
inline void GravarLayoutBench(int id, int tipo, const QString &descricao, const QStringList &campos)
{
    TLayoutDocumento layout;
    TBandaLayout &detalhe = layout.AdicionarBanda(TTipoBanda::Detalhe, QStringLiteral("Detalhe"), 10);
    for (int i = 0; i < campos.size(); ++i) {
        TComponenteLayout campo;
        campo.Tipo = TTipoComponente::Campo;
        campo.Caixa = QRectF(60 * i, 0, 50, 6);
        campo.Campo = campos.at(i);
        detalhe.Componentes.append(campo);
    }
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into UVE_RELATORIOS_ESPECIFICOS (REFERENCIAL, MODULO, TIPO, DESCRICAO, RELATORIO) "
                               "values (:ID, 'KOLT', :TIPO, :DESCRICAO, :RELATORIO)"),
                {{QStringLiteral("ID"), id}, {QStringLiteral("TIPO"), tipo}, {QStringLiteral("DESCRICAO"), descricao},
                 {QStringLiteral("RELATORIO"), layout.Gravar()}});
}
