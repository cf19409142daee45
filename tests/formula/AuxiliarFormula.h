#pragma once

#include "BancoSQL.h"
#include "BancoTeste.h"
#include "EntreguesTeste.h"
#include "Info.h"
#include "MathParser.h"
#include "VersoesFormula.h"
#include "VetorFormulas.h"

#include <QDate>
#include <QLocale>
#include <QString>

// Helpers of the formula tests: the Brazilian locale the program runs
// under, and values and failures written as text so that a table of cases
// can name what it expects.

// Sets the default locale to Brazilian Portuguese while it lives.
class TLocalidadeBrasil
{
public:
    TLocalidadeBrasil() : FAnterior(QLocale()) { QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil)); }
    ~TLocalidadeBrasil() { QLocale::setDefault(FAnterior); }

    TLocalidadeBrasil(const TLocalidadeBrasil &) = delete;
    TLocalidadeBrasil &operator=(const TLocalidadeBrasil &) = delete;

private:
    QLocale FAnterior;
};

// The formula kinds catalogue of the running module (KOLT) while it lives.
class TCatalogoFormulas
{
public:
    TCatalogoFormulas()
    {
        VetorFormulas_Criar();
        VetorFormulas_Preencher(QStringLiteral("KOLT"), 0);
    }
    ~TCatalogoFormulas() { VetorFormulas_Destruir(); }

    TCatalogoFormulas(const TCatalogoFormulas &) = delete;
    TCatalogoFormulas &operator=(const TCatalogoFormulas &) = delete;
};

// "Numero:14", "Inteiro:3", "Texto:abc", "Booleano:true", "Data:28/02/2021",
// "Nulo", "Vazio", "Vetor:[Numero:1,Texto:a]".
QString DescreverValor(const TValor &valor);

// The value of the text on the parser, described; or the failure:
// "EParserError:<message>", "EErroConversao", "EErroCalculo", "EErroFaixa".
QString AvaliarTexto(TMathParser &parser, const QString &texto);

// Base of the database tests of formula versions: a clerk of the module
// KOLT logged in on 09/03/2026 under the user given (stored in
// UVE_USUARIOS), and the program's writer of versions installed, as the
// editor runs with them.
class TesteVersoes : public TesteBanco
{
protected:
    TesteVersoes(int usuario, const QString &nome, const QString &nomeCompleto)
        : FUsuario(usuario)
        , FNome(nome)
        , FNomeCompleto(nomeCompleto)
    {
    }

    void SetUp() override
    {
        TesteBanco::SetUp();
        // The formulas a new database ships would take the codes and the
        // lists the tests give their own formulas.
        SemFormulasEntregues(AliasPadrao);
        FAnterior = Info;
        Info.Competencia.clear();
        Info.Codigo_Usuario = FUsuario;
        Info.Data = QDate(2026, 3, 9);
        Banco().Executar(QStringLiteral("insert into UVE_USUARIOS (CODIGO_USUARIO, NOME, NOME_COMPLETO) "
                                        "values (%1, '%2', '%3')")
                             .arg(FUsuario)
                             .arg(FNome, FNomeCompleto));
        TFabrica<IHistoricoLinhas>::Registrar([&h = FHistorico] { return std::make_unique<THistoricoLinhasDe>(h); });
    }
    void TearDown() override
    {
        TFabrica<IHistoricoLinhas>::Remover();
        Info = FAnterior;
        TesteBanco::TearDown();
    }

    // A formula of the debt update kind (2), without lines.
    void CriarFormulaAtualizacao(int codigo, const QString &nome)
    {
        Banco().Executar(QStringLiteral("insert into UVE_FORMULAS_DE_CALCULO (CODIGO, MODULO, NOME, TIPO, COMPETENCIA, "
                                        "TABELA) values (%1, 'KOLT', '%2', 2, '', 'KOLT_LDivida')")
                             .arg(codigo)
                             .arg(nome));
    }

    TGravaHistoricoLinhas FHistorico;

private:
    int FUsuario;
    QString FNome, FNomeCompleto;
    TInfo FAnterior;
};
