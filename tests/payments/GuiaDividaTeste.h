#pragma once

#include "AtualizadorDivida.h"
#include "AtualizadorTeste.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "CatalogoBanco.h"
#include "DadosTeste.h"
#include "DialogosTeste.h"
#include "Fabricas.h"
#include "FuncoesDatas.h"
#include "Info.h"

#include <QDateTime>
#include <QStringList>

#include <functional>
#include <memory>

// What the payment-guide tests of debts share: a debt updater that keeps
// the lists it was given (updating is the agreements' subject, tested
// there), guide formulas of several lines, module parameters and debts
// with their origin instalments.

class TAtualizadorGuiaTeste : public TAtualizadorTeste
{
public:
    struct TEstado {
        QStringList Listas;          // one per Calcular, as given
        QList<QDateTime> Datas;      // the reference date of each Preparar
        QString Falha;               // not empty: Calcular throws it
        // Run by Calcular with the list, before the failure (writes rows,
        // drops the connection).
        std::function<void(const QString &)> Trabalho;
        int FormulaUsada = SemFormula;
        int FormulaPadrao = 0;
        bool Obrigatorio = false;
    };
    static TEstado &Estado()
    {
        static TEstado estado;
        return estado;
    }

    void SetFormulaPadrao(int codigo) override { Estado().FormulaPadrao = codigo; }
    int FormulaPadrao() const override { return Estado().FormulaPadrao; }
    void SetCalculoObrigatorio(bool obrigatorio) override { Estado().Obrigatorio = obrigatorio; }
    bool CalculoObrigatorio() const override { return Estado().Obrigatorio; }
    void Preparar(const QDateTime &data) override { Estado().Datas.append(data); }
    void Calcular() override
    {
        Estado().Listas.append(FLista);
        if (Estado().Trabalho)
            Estado().Trabalho(FLista);
        if (!Estado().Falha.isEmpty())
            throw EKoltErro(Estado().Falha);
    }
    int FormulaUsada() const override { return Estado().FormulaUsada; }
};

class TesteGuiaDivida : public TesteBancoDividas
{
protected:
    void SetUp() override
    {
        TesteBancoDividas::SetUp();
        FDialogos.Estrito = true;   // the logic shows nothing it was not asked to
        FInfo = Info;
        Info.Codigo_Usuario = 31;
        Info.Data = ServerNow().date();   // the session's date, as a login sets it
        AtualizaGenerator(QStringLiteral("ZEQ_LOTE_PARCELAS_T01"), QStringLiteral("ZEQ_LOTE_PARCELAS"),
                          QStringLiteral("REFERENCIAL"));
        AtualizaGenerator(QStringLiteral("ZEQ_LOTE_PARCELAS_DET_T01"), QStringLiteral("ZEQ_LOTE_PARCELAS_DET"),
                          QStringLiteral("REFERENCIAL"));
        TAtualizadorGuiaTeste::Estado() = {};
        TFabrica<IAtualizaDivida>::Registrar([] { return std::make_unique<TAtualizadorGuiaTeste>(); });
        FDados = std::make_unique<TDadosTeste>(AliasPadrao);
    }
    void TearDown() override
    {
        TFabrica<IAtualizaDivida>::Remover();
        FDados.reset();
        Info = FInfo;
        TesteBancoDividas::TearDown();
    }

    // A parameter of the module, of type C.
    void Parametro(const QString &modulo, const QString &codigo, const QString &valor)
    {
        ExecutarSQL(AliasPadrao, QStringLiteral("delete from UVE_PARAMETROS where MODULO = :M and PARAMETRO = :P"),
                    {{QStringLiteral("M"), modulo}, {QStringLiteral("P"), codigo}});
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("insert into UVE_PARAMETROS (MODULO, PARAMETRO, COMPETENCIA, TIPO, TAMANHO, DECIMAIS, "
                                   "VALOR) values (:M, :P, '', 'C', 20, 0, :V)"),
                    {{QStringLiteral("M"), modulo}, {QStringLiteral("P"), codigo}, {QStringLiteral("V"), valor}});
    }

    // A formula of KOLT of the kind, one line per pair (result, expression).
    int Formula(int tipo, const QList<std::pair<QString, QString>> &linhas)
    {
        const int codigo = FDados->Formula(QStringLiteral("KOLT"), QStringLiteral("Guia %1").arg(tipo), tipo,
                                           linhas.first().first, linhas.first().second);
        for (int i = 1; i < linhas.size(); ++i) {
            const int item = ValorUnicoSQL(AliasPadrao,
                                           QStringLiteral("select coalesce(max(REF_FORMULA_ITEM), 0) + 1 from UVE_FORMULA"),
                                           {})
                                 .toInt();
            ExecutarSQL(AliasPadrao,
                        QStringLiteral("insert into UVE_FORMULA (REF_FORMULA_ITEM, CODIGO, ORDEM, RESULTADO, EXPRESSAO) "
                                       "values (:I, :C, :O, :R, :E)"),
                        {{QStringLiteral("I"), item},
                         {QStringLiteral("C"), codigo},
                         {QStringLiteral("O"), i + 1},
                         {QStringLiteral("R"), linhas.at(i).first},
                         {QStringLiteral("E"), linhas.at(i).second}});
        }
        return codigo;
    }
    // A guide formula giving five accounts (base+1 .. base+5): tax, fee,
    // fine plus interest, correction and a last one of the given value.
    int FormulaContas(int tipo, int base, const QString &ultima = QStringLiteral("0"))
    {
        return Formula(tipo, {{QStringLiteral("I_CONTAS"), QStringLiteral("Array(%1; %2; %3; %4; %5)")
                                                               .arg(base + 1)
                                                               .arg(base + 2)
                                                               .arg(base + 3)
                                                               .arg(base + 4)
                                                               .arg(base + 5)},
                              {QStringLiteral("I_CONTAS_VALOR"),
                               QStringLiteral("Array(I_Valor_Imposto; I_Valor_Taxa; I_Multa + I_Juros; I_Correcao; %1)")
                                   .arg(ultima)}});
    }
    // Both guide formulas as parameters: 101.. for debts, 201.. in execution.
    void FormulasPadrao()
    {
        Parametro(QStringLiteral("KOLT"), QStringLiteral("FORMDIVA"), QString::number(FormulaContas(1, 100)));
        Parametro(QStringLiteral("KOLT"), QStringLiteral("FORMEXEA"), QString::number(FormulaContas(4, 200)));
    }

    // An open debt with one origin instalment per pair (tax, fee).
    int Divida(const QString &inscricao, const QList<std::pair<double, double>> &origens,
               const QString &modulo = QStringLiteral("IPTU"), const QString &ajuizamento = QStringLiteral("N"))
    {
        TDividaTeste divida;
        divida.Modulo = modulo;
        divida.Ano = QStringLiteral("2020");
        divida.Inscricao = inscricao;
        divida.Ajuizamento = ajuizamento;
        double total = 0;
        for (const auto &origem : origens)
            total += origem.first + origem.second;
        const int chave = FDados->Divida(divida, total);
        for (int i = 0; i < origens.size(); ++i)
            FDados->Detalhe(chave, chave * 100 + i, i + 1, {origens.at(i).first, origens.at(i).second, QDate(2020, 3, 10)});
        return chave;
    }
    // Sets columns of every origin instalment of the debt.
    void AlterarDetalhes(int divida, const QString &atribuicoes)
    {
        Banco().Executar(QStringLiteral("update KOLT_DETALHE set %1 where REF_LDIVIDA = %2").arg(atribuicoes).arg(divida));
    }

    // The debt under protest (a protest without return date).
    void Protestar(int divida)
    {
        const int protesto = Inteiro(QStringLiteral("select coalesce(max(ID_PROTESTO), 0) + 1 from KOLT_PROTESTO"));
        Banco().Executar(QStringLiteral("insert into KOLT_PROTESTO (ID_PROTESTO, ID_BANCO, CONTA) values (%1, 1, '1')")
                             .arg(protesto));
        const int pessoa = FDados->Pessoa(QStringLiteral("Devedor protestado"));
        const int linha = Inteiro(QStringLiteral("select coalesce(max(ID_PROTESTO_DIVIDA), 0) + 1 from KOLT_PROTESTO_DIVIDA"));
        Banco().Executar(QStringLiteral("insert into KOLT_PROTESTO_DIVIDA (ID_PROTESTO_DIVIDA, ID_PROTESTO, ID_DIVIDA, "
                                        "ID_PESSOA) values (%1, %2, %3, %4)")
                             .arg(linha)
                             .arg(protesto)
                             .arg(divida)
                             .arg(pessoa));
    }
    // The debt in an open seizure batch number/year that does not release
    // it for guides.
    void Penhorar(int divida, int numero, int ano)
    {
        const int penhora = Inteiro(QStringLiteral("select coalesce(max(ID_PENHORA), 0) + 1 from KOLT_PENHORA"));
        Banco().Executar(QStringLiteral("insert into KOLT_PENHORA (ID_PENHORA, NR_PENHORA, ANO_PENHORA, ST_PENHORA, TP_PENHORA) "
                                        "values (%1, %2, %3, 0, 0)")
                             .arg(penhora)
                             .arg(numero)
                             .arg(ano));
        Banco().Executar(QStringLiteral("insert into KOLT_PENHORA_DETALHE (ID_PENHORA, ID_DIVIDA, LIBERAR_ACORDO, "
                                        "LIBERAR_GUIA) values (%1, %2, 0, 0)")
                             .arg(penhora)
                             .arg(divida));
    }

    int Inteiro(const QString &sql) { return Banco().Valor(sql).toInt(); }
    double Numero(const QString &sql) { return Banco().Valor(sql).toDouble(); }

    std::unique_ptr<TDadosTeste> FDados;
    TDialogosTeste FDialogos;
    TInfo FInfo;
};
