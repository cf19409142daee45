// The versions of a formula's lines: the packet they are kept in, their
// numbering per formula, the transaction they join, and the list the
// history page and the comparison read.

#include "AuxiliarFormula.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "Excecoes.h"
#include "FormulasCalculo.h"
#include "Info.h"
#include "LinhasFormula.h"
#include "VersoesFormula.h"

#include <gtest/gtest.h>

namespace {

TItemFormula versf_Linha(int referencial, int ordem, const QString &resultado, const QString &expressao)
{
    TItemFormula linha;
    linha.Referencial = referencial;
    linha.Ordem = ordem;
    linha.Resultado = resultado;
    linha.Expressao = expressao;
    return linha;
}

QString versf_Descrever(const QList<TItemFormula> &linhas)
{
    QStringList partes;
    for (const TItemFormula &l : linhas)
        partes.append(QStringLiteral("%1|%2|%3|%4").arg(l.Referencial).arg(l.Ordem).arg(l.Resultado, l.Expressao));
    return partes.join(u'\n');
}

} // namespace

TEST(VersoesFormula, PacoteDasLinhas)
{
    const QList<TItemFormula> linhas{
        versf_Linha(12, 1, QStringLiteral("T_A"), QStringLiteral("\"x\" + 'y'")),
        versf_Linha(-1, 2, QStringLiteral("T_B"), QStringLiteral("SE(T_A < 3 & T_A > 1; 1; 0)")),
        versf_Linha(14, 3, QString(), QStringLiteral(":comentário\r\nem duas linhas")),
        versf_Linha(15, 4, QStringLiteral("T_C"), QStringLiteral("'C:\\pasta\\arquivo'")),
    };
    const QString xml = PacoteLinhasFormula(7, linhas);
    EXPECT_TRUE(xml.startsWith(QStringLiteral(
        "<?xml version=\"1.0\" standalone=\"yes\"?><DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
        "<FIELD attrname=\"CODIGO\" fieldtype=\"i4\"/><FIELD attrname=\"ORDEM\" fieldtype=\"i4\"/>"
        "<FIELD attrname=\"RESULTADO\" fieldtype=\"string\" WIDTH=\"40\"/>"
        "<FIELD attrname=\"EXPRESSAO\" fieldtype=\"string\" WIDTH=\"255\"/>"
        "<FIELD attrname=\"REF_FORMULA_ITEM\" fieldtype=\"i4\"/></FIELDS><PARAMS/></METADATA><ROWDATA>")))
        << xml.toStdString();
    EXPECT_TRUE(xml.contains(QStringLiteral(
        "<ROW CODIGO=\"7\" ORDEM=\"4\" RESULTADO=\"T_C\" EXPRESSAO=\"&#39;C:&#92;pasta&#92;arquivo&#39;\" "
        "REF_FORMULA_ITEM=\"15\"/>")))
        << xml.toStdString();
    EXPECT_EQ(versf_Descrever(LinhasDoPacote(xml)), versf_Descrever(linhas));

    // Readers sort by step, whatever the order of the rows in the packet.
    QList<TItemFormula> trocadas = linhas;
    trocadas.move(3, 0);
    EXPECT_EQ(versf_Descrever(LinhasDoPacote(PacoteLinhasFormula(7, trocadas))), versf_Descrever(linhas));
    EXPECT_TRUE(LinhasDoPacote(PacoteLinhasFormula(7, {})).isEmpty());
}

// Formulas of the debt update kind with their lines, and the writer the
// program installs.
class VersoesFormula : public TesteVersoes
{
protected:
    VersoesFormula() : TesteVersoes(5, QStringLiteral("ANA"), QStringLiteral("Ana Souza")) {}

    void CriarFormula(int codigo, const QString &nome, int linhas)
    {
        CriarFormulaAtualizacao(codigo, nome);
        for (int i = 1; i <= linhas; ++i)
            Banco().Executar(QStringLiteral("insert into UVE_FORMULA (CODIGO, ORDEM, RESULTADO, EXPRESSAO) "
                                            "values (%1, %2, 'T_%2', '%2')")
                                 .arg(codigo)
                                 .arg(i));
    }

    // "version:name:lines" of each version of the formula, oldest first.
    QStringList Versoes(int codigo)
    {
        QStringList lista;
        for (const TVersaoFormula &v : VersoesDaFormula(codigo))
            lista.append(QStringLiteral("%1:%2:%3").arg(v.Versao).arg(v.NomeFormula).arg(LinhasDoPacote(v.Formula).size()));
        return lista;
    }
};

TEST_P(VersoesFormula, NumeradasPorFormula)
{
    CriarFormula(10, QStringLiteral("Outra"), 1);
    CriarFormula(20, QStringLiteral("Atualiza"), 2);
    // Another formula's numbers leave no gap here.
    for (int i = 0; i < 6; ++i)
        FHistorico.GravaHistoricoLinhas(10, QStringLiteral("Outra"), {});

    TLinhasFormula linhas;
    linhas.Abrir(20);
    linhas.Incluir(std::nullopt, QStringLiteral("T_3"), QStringLiteral("3"));
    linhas.Salvar(QStringLiteral("Atualiza"));
    linhas.Excluir(0);
    linhas.Salvar(QStringLiteral("Renomeada"));
    EXPECT_EQ(Versoes(20), (QStringList{QStringLiteral("1:Atualiza:3"), QStringLiteral("2:Renomeada:2")}));

    const TVersaoFormula ultima = VersoesDaFormula(20).last();
    EXPECT_EQ(ultima.Usuario, QStringLiteral("Ana Souza"));
    EXPECT_EQ(ultima.IdUsuario, 5);
    EXPECT_EQ(ultima.DataAlteracao.date(), QDate(2026, 3, 9));
    EXPECT_EQ(ultima.Descricao(), QStringLiteral("Renomeada - 2 - Ana Souza - 09/03/2026"));
    EXPECT_EQ(versf_Descrever(LinhasDoPacote(ultima.Formula)), versf_Descrever(linhas.Linhas()));

    // A user who no longer exists leaves the name empty.
    Banco().Executar(QStringLiteral("delete from UVE_USUARIOS where CODIGO_USUARIO = 5"));
    EXPECT_EQ(VersoesDaFormula(20).first().Usuario, QString());

    // A copy starts its own numbering.
    const int copia = FormulasCalculo::Copiar(20, QStringLiteral("Nova Formula - 1"));
    EXPECT_EQ(Versoes(copia), QStringList{QStringLiteral("1:Nova Formula - 1:2")});
}

// The version of a copy is part of the copy: a copy that fails after it
// was written leaves neither the formula nor the version.
TEST_P(VersoesFormula, CopiaQueFalhaDesfazAVersao)
{
    struct TFalhaDepois : IHistoricoLinhas {
        TGravaHistoricoLinhas real;
        void GravaHistoricoLinhas(int codigo, const QString &nome, const QList<TItemFormula> &linhas) override
        {
            real.GravaHistoricoLinhas(codigo, nome, linhas);
            throw EKoltErro(QStringLiteral("falha depois da versão"));
        }
    } falha;
    CriarFormula(30, QStringLiteral("Original"), 2);
    TFabrica<IHistoricoLinhas>::Registrar([&h = falha] { return std::make_unique<THistoricoLinhasDe>(h); });
    EXPECT_THROW(FormulasCalculo::Copiar(30, QStringLiteral("Nova Formula - 1")), EKoltErro);
    TFabrica<IHistoricoLinhas>::Registrar([&h = FHistorico] { return std::make_unique<THistoricoLinhasDe>(h); });
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from UVE_FORMULA_HISTORICO")).toInt(), 0);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from UVE_FORMULAS_DE_CALCULO")).toInt(), 1);

    // A save is different: its lines are kept even when the version fails.
    TLinhasFormula linhas;
    linhas.Abrir(30);
    linhas.Excluir(0);
    TFabrica<IHistoricoLinhas>::Registrar([&h = falha] { return std::make_unique<THistoricoLinhasDe>(h); });
    EXPECT_THROW(linhas.Salvar(QStringLiteral("Original")), EKoltErro);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from UVE_FORMULA where CODIGO = 30")).toInt(), 1);
    EXPECT_FALSE(linhas.EmEdicao());
}

INSTANTIATE_TEST_SUITE_P(Servidores, VersoesFormula, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
