// The editor's exchange of formulas as files, on both servers: the file a
// stored formula exports (byte for byte the fixture), the import that
// creates a formula with its first version in one transaction, and the
// round trip between the two.

#include "AuxiliarFormula.h"
#include "BancoTeste.h"
#include "DialogosTeste.h"

#include "AmbienteTeste.h"
#include "ArquivosHostis.h"
#include "ArquivoFormula.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "EntreguesTeste.h"
#include "Excecoes.h"
#include "FormulasCalculo.h"
#include "FuncoesArquivos.h"
#include "Info.h"
#include "LinhasFormula.h"
#include "TrocaFormula.h"
#include "VersoesFormula.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QByteArray arqft_Ler(const QString &caminho)
{
    QFile arquivo(caminho);
    return arquivo.open(QIODevice::ReadOnly) ? arquivo.readAll() : QByteArray();
}

void arqft_Gravar(const QString &caminho, const QByteArray &conteudo)
{
    QFile arquivo(caminho);
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate));
    arquivo.write(conteudo);
}

// "step|result|expression" of each stored line, in step order.
QString arqft_Linhas(int codigo)
{
    TLinhasFormula linhas;
    linhas.Abrir(codigo);
    QStringList partes;
    for (const TItemFormula &l : linhas.Linhas())
        partes.append(QStringLiteral("%1|%2|%3").arg(l.Ordem).arg(l.Resultado, l.Expressao));
    return partes.join(u'\n');
}

// A line record as the file holds it, with its CR LF.
QByteArray arqft_Registro(const char *passo, const char *resultado, const char *expressao)
{
    return QByteArray(passo) + QByteArray(resultado).leftJustified(40, ' ') + QByteArray(expressao).leftJustified(255, ' ')
         + "\r\n";
}

const QByteArray arqft_Cabecalho("QELM2000FORMULAKOLT02KOLT_LDivida             00\r\n");

class ArquivoFormula : public TesteBanco
{
protected:
    void SetUp() override
    {
        TesteBanco::SetUp();
        // The formulas a new database ships would take the codes and the
        // lists the tests give their own formulas.
        SemFormulasEntregues(AliasPadrao);
        FAnterior = Info;
        Info.Competencia.clear();
        Info.Codigo_Usuario = 1;
        Info.Data = QDate(2026, 3, 9);
        FPasta = PastaTemporariaTeste(QStringLiteral("formulas"));
        ASSERT_TRUE(FPasta->isValid());
        TFabrica<IHistoricoLinhas>::Registrar([&h = FHistorico] { return std::make_unique<THistoricoLinhasDe>(h); });
    }
    void TearDown() override
    {
        TFabrica<IHistoricoLinhas>::Remover();
        Info = FAnterior;
        TesteBanco::TearDown();
    }

    QString Caminho(const QString &nome) const { return FPasta->filePath(nome); }

    // The stored formula the fixture was exported from: kind 2 on the
    // debts table, no carnê type, accents, quotes and a comment line.
    TCabecalhoFormula CriarAtualiza()
    {
        TCabecalhoFormula cabecalho;
        cabecalho.Modulo = QStringLiteral("KOLT");
        cabecalho.Nome = QStringLiteral("Atualiza");
        cabecalho.Tipo = 2;
        cabecalho.Tabela = QStringLiteral("KOLT_LDivida");
        FormulasCalculo::Incluir(cabecalho);
        TLinhasFormula linhas;
        linhas.Abrir(cabecalho.Codigo);
        linhas.Incluir(std::nullopt, QStringLiteral("T_BASE"), QStringLiteral("DA_VALOR * 2"));
        linhas.Incluir(std::nullopt, QStringLiteral("T_DESC"), QStringLiteral("'Correção € \"x\"'"));
        linhas.Incluir(std::nullopt, QString(), QStringLiteral(":fim do cálculo"));
        linhas.Incluir(std::nullopt, QStringLiteral("T_FINAL"), QStringLiteral("T_BASE - T_DESC"));
        linhas.Salvar(cabecalho.Nome);
        return cabecalho;
    }

    TCatalogoFormulas FCatalogo;
    TGravaHistoricoLinhas FHistorico;
    TDialogosTeste FDialogos;

private:
    TInfo FAnterior;
    std::unique_ptr<QTemporaryDir> FPasta;
};

TEST_P(ArquivoFormula, IdaEVoltaComOArquivoDeReferencia)
{
    const TCabecalhoFormula cabecalho = CriarAtualiza();
    TLinhasFormula linhas;
    linhas.Abrir(cabecalho.Codigo);
    const QString arquivo = Caminho(QStringLiteral("Atualiza.FOR"));
    ExportarArquivoFormula(FormulasCalculo::Ler(cabecalho.Codigo), linhas.Linhas(), Info.Modulo, arquivo);
    const QByteArray exportado = arqft_Ler(arquivo);
    EXPECT_EQ(exportado, arqft_Ler(QStringLiteral(KOLT_DADOS_TESTE_FORMULA "/Atualiza.FOR")));
    EXPECT_TRUE(exportado.startsWith(arqft_Cabecalho));

    // The same name is refused while the stored formula holds it.
    const auto recusa = Lancado<ERecusa>([&] { ImportarArquivoFormula(arquivo); });
    ASSERT_TRUE(recusa);
    EXPECT_EQ(recusa->Titulo(), QStringLiteral("Importar Fórmula"));
    EXPECT_EQ(recusa->Mensagem(), QStringLiteral("Fórmula Atualiza já cadastrada!"));

    Banco().Executar(QStringLiteral("update UVE_FORMULAS_DE_CALCULO set NOME = 'Antiga' where CODIGO = %1")
                         .arg(cabecalho.Codigo));
    const int novo = ImportarArquivoFormula(arquivo);
    ASSERT_GT(novo, cabecalho.Codigo);
    const TCabecalhoFormula importado = FormulasCalculo::Ler(novo);
    EXPECT_EQ(importado.Nome, QStringLiteral("Atualiza"));
    EXPECT_EQ(importado.Tipo, 2);
    EXPECT_EQ(importado.Tabela, QStringLiteral("KOLT_LDivida"));
    EXPECT_EQ(importado.TipoCarne.toInt(), 0);
    EXPECT_EQ(arqft_Linhas(novo), arqft_Linhas(cabecalho.Codigo));
    const QList<TVersaoFormula> versoes = VersoesDaFormula(novo);
    ASSERT_EQ(versoes.size(), 1);
    EXPECT_EQ(versoes[0].Versao, 1);
    EXPECT_EQ(versoes[0].NomeFormula, QStringLiteral("Atualiza"));
    EXPECT_EQ(LinhasDoPacote(versoes[0].Formula).size(), 4);
}

TEST_P(ArquivoFormula, ImportacaoGuardaOsPassosDoArquivo)
{
    const QString arquivo = Caminho(QStringLiteral("Passos.FOR"));
    arqft_Gravar(arquivo, arqft_Cabecalho + arqft_Registro("0010", "  T_A", "1") + QByteArray(299, ' ') + "\r\n"
                              + arqft_Registro("0020", "T_B", "T_A + 1") + "\r\n"
                              + arqft_Registro("0020", "T_C", "'dois'"));
    const int codigo = ImportarArquivoFormula(arquivo);
    ASSERT_GT(codigo, 0);
    EXPECT_EQ(arqft_Linhas(codigo), QStringLiteral("10|T_A|1\n20|T_B|T_A + 1\n20|T_C|'dois'"));
    EXPECT_EQ(FDialogos.mensagens.size(), 0);

    // A header without lines gives a formula without lines, version 1 empty.
    const QString vazio = Caminho(QStringLiteral("Vazia.FOR"));
    arqft_Gravar(vazio, arqft_Cabecalho);
    const int semLinhas = ImportarArquivoFormula(vazio);
    ASSERT_GT(semLinhas, 0);
    EXPECT_FALSE(FormulasCalculo::TemLinhas(semLinhas));
    ASSERT_EQ(VersoesDaFormula(semLinhas).size(), 1);
    EXPECT_TRUE(LinhasDoPacote(VersoesDaFormula(semLinhas)[0].Formula).isEmpty());
}

TEST_P(ArquivoFormula, CondicoesRecusamJuntas)
{
    // 26 characters before the extension, another module, a kind the
    // catalogue lacks: three messages in one box, nothing written.
    const QString arquivo = Caminho(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ.FOR"));
    arqft_Gravar(arquivo, QByteArray("QELM2000FORMULAIPTU77KOLT_LDivida             00\r\n")
                              + arqft_Registro("0001", "T_A", "1"));
    const auto recusa = Lancado<ERecusa>([&] { ImportarArquivoFormula(arquivo); });
    ASSERT_TRUE(recusa);
    EXPECT_EQ(recusa->Titulo(), QStringLiteral("Importar Fórmula"));
    EXPECT_TRUE(recusa->Mensagem().contains(QStringLiteral("Nome da fórmula inválido!")));
    EXPECT_TRUE(recusa->Mensagem().contains(QStringLiteral("Arquivo de fórmula não pertence a este sistema!")));
    EXPECT_TRUE(recusa->Mensagem().contains(QStringLiteral("Tipo da fórmula ABCDEFGHIJKLMNOPQRSTUVWXYZ inválido!")));
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from UVE_FORMULAS_DE_CALCULO")).toInt(), 0);

    // Twenty-five characters pass.
    const QString aceito = Caminho(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXY.FOR"));
    arqft_Gravar(aceito, arqft_Cabecalho + arqft_Registro("0001", "T_A", "1"));
    EXPECT_GT(ImportarArquivoFormula(aceito), 0);

    // A deleted formula of that name blocks the import too.
    Banco().Executar(QStringLiteral("update UVE_FORMULAS_DE_CALCULO set ATIVO = 0"));
    EXPECT_EQ(Recusa([&] { ImportarArquivoFormula(aceito); }),
              QStringLiteral("Fórmula ABCDEFGHIJKLMNOPQRSTUVWXY já cadastrada!"));
    EXPECT_TRUE(FDialogos.mensagens.isEmpty());
}

TEST_P(ArquivoFormula, ArquivosHostisRecusadosNoLimiteImportado)
{
    const auto contar = [this] {
        return Banco().Valor(QStringLiteral("select count(*) from UVE_FORMULAS_DE_CALCULO")).toInt()
             + Banco().Valor(QStringLiteral("select count(*) from UVE_FORMULA")).toInt();
    };
    const QString pasta = QFileInfo(Caminho(QStringLiteral("x"))).absolutePath();
    for (const TArquivoHostil &hostil : ArquivosHostis(pasta, TrocaFormula_TamanhoMaximo)) {
        SCOPED_TRACE(hostil.Nome);
        const TVigia vigia(QStringLiteral("A importação de %1").arg(hostil.Caminho));
        try {
            ImportarArquivoFormula(hostil.Caminho);
            ADD_FAILURE() << "accepted";
        } catch (const EArquivoRecusado &erro) {
            EXPECT_TRUE(erro.Mensagem().contains(hostil.Mensagem)) << erro.Mensagem().toStdString();
        }
        EXPECT_EQ(contar(), 0);
    }
    EXPECT_TRUE(FDialogos.mensagens.isEmpty());

    // A file of exactly the largest size: a few lines and a long blank record.
    const QString arquivo = Caminho(QStringLiteral("Grande.FOR"));
    QByteArray conteudo = arqft_Cabecalho + arqft_Registro("0001", "T_A", "1") + arqft_Registro("0002", "T_B", "2");
    conteudo += QByteArray(TrocaFormula_TamanhoMaximo - conteudo.size() - 2, ' ') + "\r\n";
    ASSERT_EQ(conteudo.size(), TrocaFormula_TamanhoMaximo);
    arqft_Gravar(arquivo, conteudo);
    const int codigo = ImportarArquivoFormula(arquivo);
    ASSERT_GT(codigo, 0);
    EXPECT_EQ(arqft_Linhas(codigo), QStringLiteral("1|T_A|1\n2|T_B|2"));
}

// A failure in the last step (the version) takes the header and the lines
// back with it; an empty file stops before anything is written.
TEST_P(ArquivoFormula, FalhaDesfazTudo)
{
    Banco().Executar(QStringLiteral("alter table UVE_FORMULA_HISTORICO add constraint CK_TESTE_VERSAO check (VERSAO < 0)"));
    const QString arquivo = Caminho(QStringLiteral("Falha.FOR"));
    arqft_Gravar(arquivo, arqft_Cabecalho + arqft_Registro("0001", "T_A", "1"));
    EXPECT_THROW(ImportarArquivoFormula(arquivo), EBancoDados);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from UVE_FORMULAS_DE_CALCULO")).toInt(), 0);
    EXPECT_EQ(Banco().Valor(QStringLiteral("select count(*) from UVE_FORMULA")).toInt(), 0);

    arqft_Gravar(arquivo, QByteArray());
    EXPECT_THROW(ImportarArquivoFormula(arquivo), EKoltErro);
    EXPECT_THROW(ImportarArquivoFormula(Caminho(QStringLiteral("NaoExiste.FOR"))), EKoltErro);
    // A folder that cannot take the file is reported.
    EXPECT_THROW(ExportarArquivoFormula(TCabecalhoFormula(), {}, Info.Modulo,
                                        Caminho(QStringLiteral("sem/pasta/Falha.FOR"))),
                 EKoltErro);
}

INSTANTIATE_TEST_SUITE_P(Servidores, ArquivoFormula, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

} // namespace
