// The taxpayer-type dialog and the federal revenue's CNPJ lookup, offscreen
// on both servers; the lookup's page is a scripted stand-in.

#include "../PessoasTeste.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "DialogosTeste.h"
#include "JanelaModalTeste.h"
#include "PaginaRoteirizada.h"
#include "frmCadPessoaContribuinte.h"
#include "frmConsultaPessoaRFB.h"
#include "frmTpPessoaContribuinte.h"

#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

class TpPessoaContribuinte : public TTestePessoas
{
protected:
    int FisicaGuardada(const QString &nome, const QString &cpf)
    {
        auto pessoa = NovaFisica(nome, cpf, false);
        EXPECT_EQ(pessoa->Save(), QString());
        return pessoa->IDPessoa();
    }
    QVariant ValorContribuinte(int idPessoa, const char *coluna)
    {
        return Banco().Valor(QStringLiteral("select %1 from NAQ_CONTRIBUINTE where ID_PESSOA = %2")
                                 .arg(QLatin1String(coluna))
                                 .arg(idPessoa));
    }
};

// A CPF of a person of the register that is not a taxpayer: the clerk is
// asked, and Yes makes it an active taxpayer without code. The dialog comes
// from a search that did not find the CPF, with the kind and the CPF set.
TEST_P(TpPessoaContribuinte, PessoaExistenteViraContribuinte)
{
    TDialogosTeste dialogos;
    const int id = FisicaGuardada(QStringLiteral("MARIA DA SILVA"), CpfA);
    TSelTPContribuinte escolhido;
    TFabrica<IAcaoNovoContribuinte>::RegistrarChamada([&escolhido](TfrmCadPessoaContribuinte &janela) {
        escolhido = TfrmTpPessoaContribuinte::selTpContribuinte(2, false, -1, 1, janela.TipoDoc, janela.vDocNovo);
    });
    QuandoAbrir<TfrmTpPessoaContribuinte>([](TfrmTpPessoaContribuinte *dialogo) {
        EXPECT_TRUE(dialogo->rbFisica->isChecked());
        EXPECT_EQ(dialogo->lblDocumento->text(), QStringLiteral("CPF"));
        EXPECT_EQ(dialogo->Documento(), CpfA);
        EXPECT_FALSE(dialogo->btnRFB->isVisible());
        // No: the dialog stays; Yes: the row is written and it closes.
        dialogo->btnConfirmar->click();
        EXPECT_TRUE(dialogo->isVisible());
        dialogo->btnConfirmar->click();
    });
    dialogos.respostas.enqueue(false);
    dialogos.respostas.enqueue(true);
    dialogos.botoes.enqueue(IDialogos::mrOK);
    {
        TfrmCadPessoaContribuinte janela;
        janela.edtPesquisa->setText(QStringLiteral("529.982.247-25"));
        janela.btnPesquisar->click();
    }
    TFabrica<IAcaoNovoContribuinte>::Remover();

    EXPECT_EQ(dialogos.perguntas,
              QStringList(2, QStringLiteral("Pessoa já está cadastrada, deseja incluir no cadastro de contribuinte?")));
    EXPECT_EQ(escolhido.TPEntidade, 2);
    EXPECT_EQ(escolhido.Documento, CpfA);
    EXPECT_EQ(ValorContribuinte(id, "ATIVO").toInt(), 1);
    EXPECT_TRUE(ValorNulo(ValorContribuinte(id, "CD_CONTRIBUINTE")));
}

// What keeps the dialog open: an invalid document, one a taxpayer uses, no
// kind chosen. Cancel answers no kind and no document.
TEST_P(TpPessoaContribuinte, DocumentosRecusados)
{
    TDialogosTeste dialogos;
    const int id = FisicaGuardada(QStringLiteral("JOSE DONO"), CpfB);
    Banco().Executar(QStringLiteral("insert into NAQ_CONTRIBUINTE (ID_PESSOA, ATIVO, CD_CONTRIBUINTE) values (%1, 1, 5)")
                         .arg(id));
    QuandoAbrir<TfrmTpPessoaContribuinte>([](TfrmTpPessoaContribuinte *dialogo) {
        dialogo->btnConfirmar->click();
        dialogo->rbFisica->click();
        dialogo->edtDocumento->setText(QStringLiteral("12345678900"));
        dialogo->btnConfirmar->click();
        dialogo->edtDocumento->setText(CpfB);
        dialogo->btnConfirmar->click();
        dialogo->rbJuridica->click();
        dialogo->edtDocumento->setText(QStringLiteral("11222333000180"));
        dialogo->btnConfirmar->click();
        EXPECT_TRUE(dialogo->isVisible());
        dialogo->btnCancelar->click();
    });
    const TSelTPContribuinte cancelado = TfrmTpPessoaContribuinte::selTpContribuinte(2, false, -1, 1, -1, QString());
    EXPECT_EQ(cancelado.TPEntidade, -1);
    EXPECT_TRUE(cancelado.Documento.isEmpty());
    ASSERT_EQ(dialogos.mensagens.size(), 4);
    EXPECT_EQ(dialogos.mensagens[0].texto, QStringLiteral("Por favor, selecione o tipo para o Contribuinte!"));
    EXPECT_EQ(dialogos.mensagens[0].titulo, QStringLiteral("Atenção!"));
    EXPECT_EQ(dialogos.mensagens[1].texto, QStringLiteral("CPF Inválido!"));
    EXPECT_TRUE(dialogos.mensagens[2].texto.startsWith(QStringLiteral("Este CPF está cadastrado para o Contribuinte: ")))
        << dialogos.mensagens[2].texto.toStdString();
    EXPECT_TRUE(dialogos.mensagens[2].texto.contains(QStringLiteral("JOSE DONO")));
    EXPECT_EQ(dialogos.mensagens[3].texto, QStringLiteral("CNPJ Inválido!"));
    EXPECT_TRUE(dialogos.perguntas.isEmpty());
}

// A CNPJ whose base holds letters, from a search that did not find it: the
// dialog shows it whole in the CNPJ mask; typed again in small letters it
// reads in capitals; confirmed, it is the document handed back.
TEST_P(TpPessoaContribuinte, CNPJComLetras)
{
    TDialogosTeste dialogos;
    QuandoAbrir<TfrmTpPessoaContribuinte>([](TfrmTpPessoaContribuinte *dialogo) {
        EXPECT_TRUE(dialogo->rbJuridica->isChecked());
        EXPECT_EQ(dialogo->edtDocumento->displayText(), QStringLiteral("12.ABC.345/01DE-35"));
        EXPECT_EQ(dialogo->Documento(), QStringLiteral("12ABC34501DE35"));
        dialogo->edtDocumento->clear();
        dialogo->edtDocumento->setFocus();
        dialogo->edtDocumento->home(false);
        QTest::keyClicks(dialogo->edtDocumento, QStringLiteral("12abc34501de35"));
        EXPECT_EQ(dialogo->edtDocumento->displayText(), QStringLiteral("12.ABC.345/01DE-35"));
        EXPECT_EQ(dialogo->Documento(), QStringLiteral("12ABC34501DE35"));
        dialogo->btnConfirmar->click();
        if (dialogo->isVisible())
            dialogo->btnCancelar->click();
    });
    const TSelTPContribuinte escolhido =
        TfrmTpPessoaContribuinte::selTpContribuinte(2, false, -1, 1, 0, QStringLiteral("12.abc.345/01de-35"));
    EXPECT_TRUE(dialogos.mensagens.isEmpty()) << dialogos.mensagens.value(0).texto.toStdString();
    EXPECT_EQ(escolhido.TPEntidade, 1);
    EXPECT_EQ(escolhido.Documento, QStringLiteral("12ABC34501DE35"));
}

// The first change of kind keeps the digits, the next clears them; the
// special kind draws the next code; a special person changing kind is not
// offered special again.
TEST_P(TpPessoaContribuinte, TrocaDeTipoEEspecial)
{
    TDialogosTeste dialogos;
    QuandoAbrir<TfrmTpPessoaContribuinte>([](TfrmTpPessoaContribuinte *dialogo) {
        EXPECT_EQ(dialogo->Documento(), CpfA);
        dialogo->rbJuridica->click();
        EXPECT_EQ(dialogo->lblDocumento->text(), QStringLiteral("CNPJ"));
        EXPECT_EQ(dialogo->Documento(), CpfA);
        EXPECT_TRUE(dialogo->btnRFB->isVisible());
        QDir().mkpath(QStringLiteral(KOLT_PASTA_IMAGENS_TESTE));
        dialogo->grab().save(QStringLiteral(KOLT_PASTA_IMAGENS_TESTE "/frmTpPessoaContribuinte.png"));
        dialogo->rbFisica->click();
        EXPECT_TRUE(dialogo->Documento().isEmpty());
        ASSERT_NE(dialogo->rbEspecial, nullptr);
        EXPECT_TRUE(dialogo->rbEspecial->isEnabled());
        dialogo->rbEspecial->click();
        EXPECT_EQ(dialogo->lblDocumento->text(), QStringLiteral("Código Especial"));
        EXPECT_FALSE(dialogo->Documento().isEmpty());
        EXPECT_LE(dialogo->Documento().size(), 9);
        EXPECT_EQ(dialogo->edtDocumento->maxLength(), 9);
        dialogo->btnConfirmar->click();
    });
    const TSelTPContribuinte especial = TfrmTpPessoaContribuinte::selTpContribuinte(2, false, -1, 1, 1, CpfA);
    EXPECT_EQ(especial.TPEntidade, 3);
    EXPECT_FALSE(especial.Documento.isEmpty());

    QuandoAbrir<TfrmTpPessoaContribuinte>([](TfrmTpPessoaContribuinte *dialogo) {
        ASSERT_NE(dialogo->rbEspecial, nullptr);
        EXPECT_FALSE(dialogo->rbEspecial->isEnabled());
        EXPECT_FALSE(dialogo->edtDocumento->isVisible());
        dialogo->btnCancelar->click();
    });
    TfrmTpPessoaContribuinte::selTpContribuinte(3, false, 7, 2, -1, QString());

    QuandoAbrir<TfrmTpPessoaContribuinte>([](TfrmTpPessoaContribuinte *dialogo) {
        EXPECT_TRUE(dialogo->rbFisica->isChecked());
        EXPECT_FALSE(dialogo->rgpTpContribuinte->isEnabled());
        dialogo->btnCancelar->click();
    });
    TfrmTpPessoaContribuinte::selTpContribuinte(2, true, -1, 1, -1, QString());
}

INSTANTIATE_TEST_SUITE_P(Servidores, TpPessoaContribuinte, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);

class ConsultaPessoaRFB : public testing::Test
{
protected:
    void SetUp() override
    {
        // The captcha's page, then the answer that the confirmation's
        // click loads.
        TPaginaRoteirizada::Registrar();
        QFile resposta(QStringLiteral(KOLT_DADOS_TESTE_PESSOAS "/cnpj_resposta.txt"));
        ASSERT_TRUE(resposta.open(QIODevice::ReadOnly));
        TPaginaRoteirizada::textos = {QStringLiteral("Digite os caracteres da imagem"), QString::fromUtf8(resposta.readAll())};
        TPaginaRoteirizada::scriptQueCarrega = QStringLiteral("submit1");
    }
    void TearDown() override { TFabrica<ICriadorPaginaWeb>::Remover(); }
};

// The page is prepared after each load, the click goes at "&Confirmar",
// the window closes at the answer's load and the record is filled.
TEST_F(ConsultaPessoaRFB, ConfirmarLeAResposta)
{
    QuandoAbrir<TfrmConsultaPessoaRFB>([](TfrmConsultaPessoaRFB *janela) {
        EXPECT_EQ(janela->windowTitle(), QStringLiteral("Consulta Pessoa RFB"));
        EXPECT_EQ(TPaginaRoteirizada::scripts.size(), 1);
        janela->btnConfirmar->click();
    });
    TSelTPContribuinte dados;
    dados.TPEntidade = 1;
    TfrmConsultaPessoaRFB::ConsultarCNPJ(QStringLiteral("11.222.333/0001-81\"; alert(1); \""), dados);

    ASSERT_EQ(TPaginaRoteirizada::enderecos.size(), 1);
    EXPECT_EQ(TPaginaRoteirizada::enderecos[0].scheme(), QStringLiteral("https"));
    EXPECT_EQ(TPaginaRoteirizada::enderecos[0].path(), QStringLiteral("/Servicos/cnpjreva/Cnpjreva_Solicitacao.asp"));
    // Preparation, click, nothing after the answer but the close.
    ASSERT_EQ(TPaginaRoteirizada::scripts.size(), 2);
    EXPECT_TRUE(TPaginaRoteirizada::scripts[0].contains(
        QStringLiteral("p {display: none} hr {display: none} b {display: none} #cnpj {display: none}")));
    EXPECT_TRUE(TPaginaRoteirizada::scripts[0].contains(
        QStringLiteral("var documento = \"11.222.333/0001-81\\\"; alert(1); \\\"\";")));
    EXPECT_TRUE(TPaginaRoteirizada::scripts[1].contains(QStringLiteral("getElementById('submit1')")));
    EXPECT_EQ(dados.NomeEmpresa, QStringLiteral("COMERCIO D'OESTE DE TESTE LTDA"));
    EXPECT_EQ(dados.CEP, QStringLiteral("01001000"));
    EXPECT_EQ(dados.TPEntidade, 1);
}

// Closed before confirming: every field empty, nothing told. A page that
// never loads (offline, or without the browser): every field empty, and
// the clerk told so in Portuguese, once.
TEST_F(ConsultaPessoaRFB, FecharOuFalharDeixaVazio)
{
    TDialogosTeste dialogos;
    QuandoAbrir<TfrmConsultaPessoaRFB>([](TfrmConsultaPessoaRFB *janela) { janela->close(); });
    TSelTPContribuinte dados;
    TfrmConsultaPessoaRFB::ConsultarCNPJ(QStringLiteral("11222333000181"), dados);
    EXPECT_TRUE(dados.NomeEmpresa.isEmpty());
    EXPECT_TRUE(dados.CEP.isEmpty());
    EXPECT_EQ(TPaginaRoteirizada::scripts.size(), 1);
    EXPECT_TRUE(dialogos.mensagens.isEmpty());

    const QString offline = QStringLiteral("Não foi possível acessar a consulta da Receita Federal. Verifique a "
                                           "conexão com a internet e tente novamente.");
    TPaginaRoteirizada::carregaComSucesso = false;
    TfrmConsultaPessoaRFB::ConsultarCNPJ(QStringLiteral("11222333000181"), dados);
    EXPECT_TRUE(dados.NomeEmpresa.isEmpty());
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens[0].texto, offline);

    // The answer page fails after the confirmation: said too.
    TPaginaRoteirizada::carregaComSucesso = true;
    QuandoAbrir<TfrmConsultaPessoaRFB>([](TfrmConsultaPessoaRFB *janela) {
        TPaginaRoteirizada::carregaComSucesso = false;
        janela->btnConfirmar->click();
    });
    TfrmConsultaPessoaRFB::ConsultarCNPJ(QStringLiteral("11222333000181"), dados);
    EXPECT_TRUE(dados.NomeEmpresa.isEmpty());
    ASSERT_EQ(dialogos.mensagens.size(), 2);
    EXPECT_EQ(dialogos.mensagens[1].texto, QStringLiteral("A Receita Federal não respondeu à consulta. Tente novamente."));

    // Without the embedded browser the stand-in page never loads either.
    TFabrica<ICriadorPaginaWeb>::Remover();
    TfrmConsultaPessoaRFB::ConsultarCNPJ(QStringLiteral("11222333000181"), dados);
    ASSERT_EQ(dialogos.mensagens.size(), 3);
    EXPECT_EQ(dialogos.mensagens[2].texto, offline);
}

} // namespace
