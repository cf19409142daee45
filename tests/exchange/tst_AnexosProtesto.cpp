#include "CenarioProtesto.h"

#include "AtualizadorTeste.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "CatalogoBanco.h"
#include "DadosTeste.h"
#include "Excecoes.h"
#include "Fabricas.h"
#include "FuncoesArquivos.h"
#include "FuncoesDB.h"
#include "LayoutDocumento.h"
#include "ZipArquivo.h"

#include <QDir>
#include <QRectF>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// The attachments of a remittance: each valid debt's CDA and payment guide
// as PDFs, written to the folder (text lots) only once the generation is
// committed; a guide that cannot be made leaves its debt with the CDA.

namespace {

// The debt updater of the guides: it brings nothing to date, and runs the
// test's work on each list it is handed (to make one fail).
class anexosprotesto_Atualizador : public TAtualizadorTeste
{
public:
    static std::function<void(const QString &)> &Trabalho()
    {
        static std::function<void(const QString &)> trabalho;
        return trabalho;
    }
    void Calcular() override
    {
        if (Trabalho())
            Trabalho()(FLista);
    }
};

// A layout of one detail band showing the field.
QByteArray anexosprotesto_Layout(const QString &titulo, const QString &campo)
{
    TLayoutDocumento layout;
    TBandaLayout &banda = layout.AdicionarBanda(TTipoBanda::Detalhe, titulo, 12);
    TComponenteLayout rotulo;
    rotulo.Tipo = TTipoComponente::Rotulo;
    rotulo.Caixa = QRectF(0, 0, 60, 6);
    rotulo.Texto = titulo;
    TComponenteLayout valor;
    valor.Tipo = TTipoComponente::Campo;
    valor.Caixa = QRectF(70, 0, 30, 6);
    valor.Campo = campo;
    banda.Componentes = {rotulo, valor};
    return layout.Gravar();
}

} // namespace

class AnexosProtesto : public TesteProtesto
{
protected:
    void SetUp() override
    {
        TesteProtesto::SetUp();
        anexosprotesto_Atualizador::Trabalho() = {};
        TFabrica<IAtualizaDivida>::Registrar([] { return std::make_unique<anexosprotesto_Atualizador>(); });
        AtualizaGenerator(QStringLiteral("ZEQ_LOTE_PARCELAS_T01"), QStringLiteral("ZEQ_LOTE_PARCELAS"),
                          QStringLiteral("REFERENCIAL"));
        AtualizaGenerator(QStringLiteral("ZEQ_LOTE_PARCELAS_DET_T01"), QStringLiteral("ZEQ_LOTE_PARCELAS_DET"),
                          QStringLiteral("REFERENCIAL"));
        // Both guide formulas: the tax and the fee to two accounts.
        for (const auto &[codigo, tipo] : {std::pair{"FORMDIVA", 1}, std::pair{"FORMEXEA", 4}})
            Parametro(QString::fromLatin1(codigo), QString::number(FormulaGuia(tipo)));
        Layout(81, QStringLiteral("Certidão"), QStringLiteral("ID_DIVIDA"));
        Layout(82, QStringLiteral("Guia"), QStringLiteral("VALOR"));
        TConfiguracaoProtesto c = Configuracao(QStringLiteral("TXT"));
        c.GerarArquivos = true;
        c.LayoutCDA = 81;
        c.LayoutGuia = 82;
        SalvarConfiguracaoProtesto(c);
    }
    void TearDown() override
    {
        anexosprotesto_Atualizador::Trabalho() = {};
        TFabrica<IAtualizaDivida>::Remover();
        TesteProtesto::TearDown();
    }

    void Parametro(const QString &codigo, const QString &valor)
    {
        Executar(QStringLiteral("delete from UVE_PARAMETROS where MODULO = 'KOLT' and PARAMETRO = :P"),
                 {{QStringLiteral("P"), codigo}});
        Executar(QStringLiteral("insert into UVE_PARAMETROS (MODULO, PARAMETRO, COMPETENCIA, TIPO, TAMANHO, DECIMAIS, "
                                "VALOR) values ('KOLT', :P, '', 'C', 20, 0, :V)"),
                 {{QStringLiteral("P"), codigo}, {QStringLiteral("V"), valor}});
    }

    int FormulaGuia(int tipo)
    {
        TDadosTeste dados(AliasPadrao);
        const int codigo = dados.Formula(QStringLiteral("KOLT"), QStringLiteral("Guia %1").arg(tipo), tipo,
                                         QStringLiteral("I_CONTAS"), QStringLiteral("Array(101; 102)"));
        const int item =
            ValorUnicoSQL(AliasPadrao, QStringLiteral("select coalesce(max(REF_FORMULA_ITEM), 0) + 1 from UVE_FORMULA"), {})
                .toInt();
        Executar(QStringLiteral("insert into UVE_FORMULA (REF_FORMULA_ITEM, CODIGO, ORDEM, RESULTADO, EXPRESSAO) "
                                "values (:I, :C, 2, 'I_CONTAS_VALOR', 'Array(I_Valor_Imposto; I_Valor_Taxa)')"),
                 {{QStringLiteral("I"), item}, {QStringLiteral("C"), codigo}});
        return codigo;
    }

    void Layout(int id, const QString &titulo, const QString &campo)
    {
        Executar(QStringLiteral("insert into UVE_RELATORIOS_ESPECIFICOS (REFERENCIAL, MODULO, TIPO, DESCRICAO, RELATORIO, "
                                "ST_RELATORIO) values (:ID, 'KOLT', 8, :D, :R, 1)"),
                 {{QStringLiteral("ID"), id}, {QStringLiteral("D"), titulo}, {QStringLiteral("R"), anexosprotesto_Layout(titulo, campo)}});
    }

    // The three debts of the fixtures, each with an origin instalment
    // (a guide has a value) unless semGuia holds its position.
    QList<int> Dividas(int semGuia = -1)
    {
        const QList<int> dividas = TresDividas();
        TDadosTeste dados(AliasPadrao);
        for (int i = 0; i < dividas.size(); ++i)
            if (i != semGuia)
                dados.Detalhe(dividas[i], dividas[i] * 100, 1, {30, 10, QDate(2023, 3, 10)});
        return dividas;
    }

    TResultadoGeracaoProtesto GerarComAnexos(int lote)
    {
        TOpcoesGeracaoProtesto opcoes;
        opcoes.VencimentoGuia = QDate(2024, 4, 30);
        opcoes.Pasta = FAnexos.path();
        return TLotesProtesto::GerarArquivo(lote, TParametrosProtesto::Ler(), opcoes, nullptr);
    }

    QStringList Arquivos() const
    {
        return QDir(FAnexos.path()).entryList(QDir::Files, QDir::Name);
    }

    QTemporaryDir FAnexos;
};

// A text lot: every debt's CDA and guide reach the folder after the commit;
// the debt whose guide cannot be made (no value) keeps its CDA and its
// record, and the failure is reported. The records are the fixture's.
TEST_P(AnexosProtesto, TextoGravaOsPdfsNaPasta)
{
    const QList<int> dividas = Dividas(1);
    const int lote = LoteCom(dividas);
    const TResultadoGeracaoProtesto r = GerarComAnexos(lote);
    EXPECT_EQ(r.Mensagem, QStringLiteral("Arquivo gerado com sucesso!"));
    EXPECT_EQ(Arquivos(), (QStringList{QStringLiteral("CDA1.pdf"), QStringLiteral("CDA2.pdf"), QStringLiteral("CDA3.pdf"),
                                       QStringLiteral("Guia1.pdf"), QStringLiteral("Guia3.pdf")}));
    for (const QString &nome : Arquivos()) {
        QFile pdf(QDir(FAnexos.path()).filePath(nome));
        ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
        EXPECT_TRUE(pdf.read(5) == "%PDF-") << nome.toStdString();
    }
    ASSERT_EQ(r.FalhasGuias.size(), 1);
    EXPECT_TRUE(r.FalhasGuias.first().contains(QStringLiteral("valor zerado"))) << r.FalhasGuias.first().toStdString();
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from ZEQ_LOTE_PARCELAS")), 2);
    EXPECT_EQ(TLotesProtesto::BytesArquivo(TLotesProtesto::RetornaArquivo(lote)), lp_Fixture("protesto_tres.txt"));
    // No temporary name is left behind.
    EXPECT_EQ(QDir(FAnexos.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), Arquivos());
}

// A folder that cannot take the PDFs undoes the generation: the lot keeps
// its number and state, and no file is left.
TEST_P(AnexosProtesto, PastaQueNaoRecebeDesfazAGeracao)
{
    const int lote = LoteCom(Dividas(1));
    const QString arquivo = QDir(FAnexos.path()).filePath(QStringLiteral("nao_e_pasta"));
    {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    TOpcoesGeracaoProtesto opcoes;
    opcoes.VencimentoGuia = QDate(2024, 4, 30);
    opcoes.Pasta = arquivo;
    EXPECT_THROW(TLotesProtesto::GerarArquivo(lote, TParametrosProtesto::Ler(), opcoes, nullptr), EArquivoNaoGravado);
    const TLoteProtesto l = TLotesProtesto::Ler(lote);
    EXPECT_EQ(l.Situacao, loteProtestoAberto);
    EXPECT_EQ(l.Sequencia, 0);
    EXPECT_EQ(QDir(FAnexos.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("nao_e_pasta")});
    // The number was not spent: the next generation takes 1.
    EXPECT_EQ(GerarComAnexos(lote).Sequencia, 1);
}

// A generation that fails after some debts' PDFs were made writes none of
// them, and leaves the lot open, without guides.
TEST_P(AnexosProtesto, FalhaNaoDeixaArquivos)
{
    const QList<int> dividas = Dividas();
    const int lote = LoteCom(dividas);
    const QString terceira = QString::number(dividas.last());
    anexosprotesto_Atualizador::Trabalho() = [terceira](const QString &lista) {
        if (lista == terceira)
            throw EBancoDados(EBancoDados::TTipo::ConexaoPerdida, QStringLiteral("A conexão caiu."), QString(), QString());
    };
    // The lost connection ends the run with its own kind.
    EXPECT_THROW(GerarComAnexos(lote), EBancoDados);
    EXPECT_TRUE(Arquivos().isEmpty()) << Arquivos().join(u',').toStdString();
    const TLoteProtesto l = TLotesProtesto::Ler(lote);
    EXPECT_EQ(l.Situacao, loteProtestoAberto);
    EXPECT_EQ(l.Sequencia, 0);
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from ZEQ_LOTE_PARCELAS")), 0);
}

// An XML lot carries each debt's PDFs in its line, zipped, and writes no
// file to the folder.
TEST_P(AnexosProtesto, XmlLevaOsPdfsNoArquivo)
{
    TConfiguracaoProtesto c = LerConfiguracaoProtesto();
    c.Formato = QStringLiteral("XML");
    SalvarConfiguracaoProtesto(c);
    const int lote = LoteCom(Dividas(1));
    GerarComAnexos(lote);
    EXPECT_TRUE(Arquivos().isEmpty());
    const QString texto = TLotesProtesto::RetornaArquivo(lote);
    const QStringList anexos = [&] {
        QStringList valores;
        for (const QString &linha : texto.split(QStringLiteral("\r\n"))) {
            const int inicio = linha.indexOf(QStringLiteral("t51=\""));
            if (inicio >= 0)
                valores.append(linha.mid(inicio + 5, linha.indexOf(u'"', inicio + 5) - inicio - 5));
        }
        return valores;
    }();
    ASSERT_EQ(anexos.size(), 3);
    const QList<QStringList> esperados = {{QStringLiteral("CDA1.pdf"), QStringLiteral("Guia1.pdf")},
                                          {QStringLiteral("CDA2.pdf")},
                                          {QStringLiteral("CDA3.pdf"), QStringLiteral("Guia3.pdf")}};
    for (int i = 0; i < anexos.size(); ++i) {
        SCOPED_TRACE(i);
        TZipArquivo zip;
        ASSERT_NO_THROW(Base64ToZip(anexos[i], zip));
        QStringList nomes;
        for (int n = 0; n < zip.Count(); ++n)
            nomes.append(zip.Nome(n));
        EXPECT_EQ(nomes, esperados[i]);
    }
}

INSTANTIATE_TEST_SUITE_P(Servidores, AnexosProtesto, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
