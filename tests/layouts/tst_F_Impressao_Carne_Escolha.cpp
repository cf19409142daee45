/*
 * Checks the two windows where a clerk chooses a layout: the one that goes on to a preview and the
 * one that prints directly. Cases store layouts with Gravar, open a window directly or through the
 * function that runs it modally, and compare the list offered, the choice returned and the
 * messages shown. For modal calls, QuandoAbrir must be given the clicks beforehand. Preview,
 * printer list and dialogs are replaced by scripted ones, and TearDown removes the registered
 * factories before the next case.
 */
#include "AmbienteTeste.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "ConjuntoDados.h"
#include "DialogosTeste.h"
#include "DireitosTeste.h"
#include "F_Impressao_Carne_Escolha.h"
#include "Info.h"
#include "JanelaModalTeste.h"
#include "JanelasImpressao.h"
#include "LayoutDocumento.h"
#include "PaginasPreparadas.h"
#include "RelatoriosEspecificos.h"
#include "UsuariosPermitidos.h"
#include "frmImprimirSemPreview.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

// The preview, scripted: the texts of the first page it was given.
class escolhajt_Janelas : public IJanelasImpressao
{
public:
    // Joins the texts of page one with '|', or records an empty string when there are no pages.
    // The false returned does not undo the choice: ImprimirRelatorio still returns the id of the
    // layout.
    bool Visualizar(const TPaginasPreparadas &paginas) override
    {
        Previas.append(paginas.TextosDasPaginas().value(0).join(QLatin1Char('|')));
        return false;
    }
    QStringList Previas;
};

// Works as user 12 of module KOLT, who starts without administrator power, and collects previews
// and messages in its own members so that a case can read them after the window has closed.
class JanelaEscolhaLayout : public TesteBanco
{
protected:
    void SetUp() override
    {
        TesteBanco::SetUp();
        // The cases count and number the layouts they write themselves.
        Banco().Executar(QStringLiteral("delete from UVE_RELATORIOS_ESPECIFICOS"));
        ASSERT_TRUE(TemQApplication());
        // Info is copied whole, not field by field, because a case may change more than SetUp
        // does: the administrator case ends with SysAdmin true.
        FInfo = Info;
        Info.Modulo = QStringLiteral("KOLT");
        Info.Codigo_Usuario = 12;
        Info.SysAdmin = false;
        ASSERT_TRUE(CriarCamposContador());
        // The factory builds a new wrapper on request, but they all refer to FJanelas, so the
        // previews gather in one place. The captured reference is why the registration must be
        // removed before the fixture is destroyed.
        TFabrica<IJanelasImpressao>::Registrar([&j = FJanelas] { return std::make_unique<TJanelasImpressaoDe>(j); });
    }
    void TearDown() override
    {
        TFabrica<IJanelasImpressao>::Remover();
        // Just one case registers a printer list, but removing it here covers that case even when
        // it stops early.
        TFabrica<IListaImpressoras>::Remover();
        ConfAcessos1().Limpar();
        Info = FInfo;
        TesteBanco::TearDown();
    }

    // A layout whose page prints the data's NOME.
    void Gravar(int id, const QString &descricao, int tipo, const QString &parametros = QString(),
                const QString &xml = QString(), int ativo = 1, int usos = 0)
    {
        // The design has one band with one field, so its preview yields a single text per record
        // and is easy to compare.
        TLayoutDocumento layout;
        TBandaLayout &detalhe = layout.AdicionarBanda(TTipoBanda::Detalhe, QStringLiteral("Detalhe"), 10);
        TComponenteLayout nome;
        nome.Tipo = TTipoComponente::Campo;
        nome.Caixa = QRectF(0, 0, 90, 6);
        // The component names the field but no data set, and the value is still found in the set
        // given to ImprimirRelatorio.
        nome.Campo = QStringLiteral("NOME");
        detalhe.Componentes.append(nome);
        TConsulta c(AliasPadrao);
        c.Preparar(QStringLiteral("insert into UVE_RELATORIOS_ESPECIFICOS (REFERENCIAL, MODULO, TIPO, DESCRICAO, "
                                  "RELATORIO, PARAMETROS, XML_USUARIOS, ST_RELATORIO, NUMERO_IMPRESSAO) "
                                  "values (:ID, 'KOLT', :TIPO, :DESCRICAO, :RELATORIO, :PARAMETROS, :XML, :ATIVO, :USOS)"));
        c.Vincular(QStringLiteral("ID"), id);
        c.Vincular(QStringLiteral("TIPO"), tipo);
        c.Vincular(QStringLiteral("DESCRICAO"), descricao);
        c.Vincular(QStringLiteral("RELATORIO"), layout.Gravar());
        c.Vincular(QStringLiteral("PARAMETROS"), TextoOuNulo(parametros));
        c.Vincular(QStringLiteral("XML"), TextoOuNulo(xml));
        // ativo and usos are stored as ST_RELATORIO and NUMERO_IMPRESSAO. With ativo 0 the layout
        // is left out of the list, and with usos above 0 it can appear under the most used.
        c.Vincular(QStringLiteral("ATIVO"), ativo);
        c.Vincular(QStringLiteral("USOS"), usos);
        c.Executar();
    }

    // The data of a print: a name and its tribute.
    static std::unique_ptr<TConjuntoDados> Dados(const QString &tributo)
    {
        // The order matters: fields are declared, CriarDados builds the set from them, Adicionar
        // starts a record and Gravar posts it. The caller owns the result and must keep it alive
        // while the window prints from it.
        auto dados = std::make_unique<TConjuntoDados>(QStringLiteral("TB_Dados"));
        dados->AdicionarCampo(NovoCampo(QStringLiteral("NOME"), QMetaType::QString, QStringLiteral("Nome")));
        dados->AdicionarCampo(NovoCampo(QStringLiteral("TRIBUTO"), QMetaType::QString, QStringLiteral("Tributo")));
        dados->CriarDados();
        dados->Adicionar();
        dados->DefinirValor(QStringLiteral("NOME"), QStringLiteral("Maria Souza"));
        dados->DefinirValor(QStringLiteral("TRIBUTO"), tributo);
        dados->Gravar();
        return dados;
    }

    // Returns the heading rows too, so a comparison covers both the grouping and the order.
    static QStringList Itens(const QComboBox *combo)
    {
        QStringList itens;
        for (int i = 0; i < combo->count(); ++i)
            itens << combo->itemText(i);
        return itens;
    }

    // The state of Info before the case, written back by TearDown.
    TInfo FInfo;
    // Being a member, it answers the dialogs for the whole life of the fixture, and its lists of
    // messages start empty in each case.
    TDialogosTeste FDialogos;
    escolhajt_Janelas FJanelas;
};

// Kinds -1 and 1: "Consulta" and "Certidão", the second checked and its
// layouts listed; "Consulta" leaves the list and always prints; picking a
// layout checks its kind again.
TEST_P(JanelaEscolhaLayout, ConsultaECertidao)
{
    // Layout 1 has 4 recorded uses and layout 2 has none, which places them in different groups.
    // Layout 3 is of kind 2, which is not among the kinds asked for, so it must not appear.
    Gravar(1, QStringLiteral("Certidão negativa"), 1, {}, {}, 1, 4);
    Gravar(2, QStringLiteral("Certidão positiva"), 1);
    Gravar(3, QStringLiteral("Carnê"), 2);
    TF_Impressao_Carne_Escolha janela;
    // The kinds are set before show(), since the radios and the list are expected to be ready
    // right after it.
    janela.xTipoRel = {-1, 1};
    janela.DefinirMensagem(QStringLiteral("Escolha o modelo da certidão"));
    janela.show();

    EXPECT_FALSE(janela.Rad_Tipo->isHidden());
    // The radios come in the order of xTipoRel: index 0 stands for kind -1 and index 1 for kind 1.
    const QList<QRadioButton *> radios = janela.Rad_Tipo->findChildren<QRadioButton *>();
    ASSERT_EQ(radios.size(), 2);
    EXPECT_EQ(radios[0]->text(), QStringLiteral("Consulta"));
    EXPECT_EQ(radios[1]->text(), QStringLiteral("Certidão"));
    EXPECT_TRUE(radios[1]->isChecked());
    EXPECT_EQ(janela.RadioButton1, radios[0]);
    EXPECT_FALSE(janela.RadioButton1->isChecked());
    EXPECT_EQ(janela.RelEscolhido, 1);
    // The headings are indented with six no-break spaces (U+00A0). Ordinary spaces look the same
    // but would fail the comparison.
    const QString recuo(6, QChar(0x00A0));
    // Rows 0 and 2 are headings, and rows 1 and 3 are layouts 1 and 2. The window must start on
    // row 1, not on the heading above it, which is why Chave() gives 1 below.
    EXPECT_EQ(Itens(janela.RxDBLookupCombo2),
              (QStringList{recuo + QStringLiteral("--- Mais Usados ---"), QStringLiteral("Certidão negativa"),
                           recuo + QStringLiteral("------ Todos ------"), QStringLiteral("Certidão positiva")}));
    EXPECT_EQ(janela.Chave().toInt(), 1);
    EXPECT_TRUE(janela.Btn_Imprimir->isEnabled());
    EXPECT_FALSE(janela.Pnl_Mensagem->isHidden());
    janela.grab().save(QDir(PastaImagensTeste()).filePath(
        QStringLiteral("F_Impressao_Carne_Escolha_%1.png").arg(Postgres() ? QStringLiteral("pg") : QStringLiteral("fb"))));

    // A separator cannot be printed.
    janela.RxDBLookupCombo2->setCurrentIndex(2);
    EXPECT_FALSE(janela.Btn_Imprimir->isEnabled());

    // The list still stands on a heading, yet printing becomes possible, because kind -1 needs no
    // layout. The four rows stay in place for the next step.
    janela.RadioButton1->click();
    EXPECT_EQ(janela.RelEscolhido, -1);
    EXPECT_TRUE(janela.Btn_Imprimir->isEnabled());
    EXPECT_EQ(janela.RxDBLookupCombo2->count(), 4);

    janela.RxDBLookupCombo2->setCurrentIndex(3);
    // Qt sends activated when the user picks an item, not when the index is set by code, so the
    // pick has to be completed by hand. It is what brings the choice back from kind -1 to kind 1.
    emit janela.RxDBLookupCombo2->activated(3);
    EXPECT_TRUE(radios[1]->isChecked());
    EXPECT_EQ(janela.RelEscolhido, 1);
    EXPECT_EQ(janela.Chave().toInt(), 2);

    janela.Btn_Imprimir->click();
    EXPECT_TRUE(janela.RelImpresso);
    EXPECT_EQ(janela.result(), QDialog::Accepted);
}

// ImprimirRelatorio: the data's tribute filters the layouts; the chosen
// one is previewed over the data and its id returned; closing returns -1.
TEST_P(JanelaEscolhaLayout, ImprimirRelatorioPeloTributo)
{
    // The data's tribute is IPTU. Layout 1 names it among two, layout 2 names just ISS and is left
    // out, and layout 3 has no filter and fits any tribute.
    Gravar(1, QStringLiteral("IPTU e ISS"), 2, QStringLiteral("Tributos='IPTU','ISS'"));
    Gravar(2, QStringLiteral("Só ISS"), 2, QStringLiteral("Tributos='ISS'"));
    Gravar(3, QStringLiteral("Geral"), 2);
    const auto dados = Dados(QStringLiteral("IPTU"));

    // ImprimirRelatorio does not return until the window closes, so the clerk's actions are handed
    // over before the call.
    QuandoAbrir<TF_Impressao_Carne_Escolha>([](TF_Impressao_Carne_Escolha *janela) {
        EXPECT_TRUE(janela->Rad_Tipo->isHidden());
        EXPECT_TRUE(janela->Pnl_Mensagem->isHidden());
        // No layout has recorded uses, so the list has no headings and is in alphabetical order.
        // Row 0 is layout 3 and row 1 is layout 1, which the case picks.
        EXPECT_EQ(Itens(janela->RxDBLookupCombo2), (QStringList{QStringLiteral("Geral"), QStringLiteral("IPTU e ISS")}));
        EXPECT_EQ(janela->Chave().toInt(), 3);
        janela->RxDBLookupCombo2->setCurrentIndex(1);
        janela->Btn_Imprimir->click();
    });
    EXPECT_EQ(ImprimirRelatorio(2, *dados, QString()), 1);
    EXPECT_EQ(FJanelas.Previas, QStringList{QStringLiteral("Maria Souza")});

    QuandoAbrir<TF_Impressao_Carne_Escolha>([](TF_Impressao_Carne_Escolha *janela) { janela->Btn_Fechar->click(); });
    // The overload that takes lists of kinds and sets follows the same rule: closing without
    // printing gives -1, and the number of previews stays at 1.
    EXPECT_EQ(ImprimirRelatorio(QList<int>{2}, QList<TConjuntoDados *>{dados.get()}), -1);
    EXPECT_EQ(FJanelas.Previas.size(), 1);
}

// No layout of the kind: the clerk is told and nothing prints.
TEST_P(JanelaEscolhaLayout, SemLayoutConfigurado)
{
    // The stored layout is of kind 2 while the case asks for kind 7, so the table is not empty but
    // the list is.
    Gravar(1, QStringLiteral("De outro tipo"), 2);
    const auto dados = Dados(QString());
    QuandoAbrir<TF_Impressao_Carne_Escolha>([](TF_Impressao_Carne_Escolha *janela) {
        EXPECT_EQ(janela->RxDBLookupCombo2->count(), 0);
        janela->Btn_Imprimir->click();
    });
    EXPECT_EQ(ImprimirRelatorio(7, *dados, QString()), -1);
    ASSERT_EQ(FDialogos.mensagens.size(), 1);
    EXPECT_EQ(FDialogos.mensagens[0].titulo, QStringLiteral("Erro"));
    EXPECT_EQ(FDialogos.mensagens[0].texto, QStringLiteral("Não existe layout configurado para este modulo"));
    EXPECT_EQ(FDialogos.mensagens[0].icone, IDialogos::TIcone::Erro);
    EXPECT_TRUE(FJanelas.Previas.isEmpty());
}

// A layout for other users only is offered to a system administrator, whose
// power comes from the stored rights, and not to anyone else.
TEST_P(JanelaEscolhaLayout, AdministradorPelosDireitos)
{
    // The layout is reserved for user 13, and the fixture works as user 12.
    Gravar(1, QStringLiteral("Reservado"), 1, {}, PacoteUsuarios({{13, QStringLiteral("ana"), QStringLiteral("Ana")}}));
    Gravar(2, QStringLiteral("Aberto"), 1);
    CriarUsuarioTeste(12, QStringLiteral("JOAO"));
    {
        // The inner block destroys this window before the rights change, so the second list is
        // read anew by another window.
        TF_Impressao_Carne_Escolha janela;
        janela.xTipoRel = {1};
        janela.show();
        EXPECT_EQ(Itens(janela.RxDBLookupCombo2), QStringList{QStringLiteral("Aberto")});
    }
    // SetUp set SysAdmin to false, so the value checked below can only come from the rights stored
    // by this call.
    TornarSupervisorTeste(12);
    ASSERT_TRUE(Info.SysAdmin);
    TF_Impressao_Carne_Escolha janela;
    janela.xTipoRel = {1};
    janela.show();
    // The list follows the description and not the id: "Aberto" is layout 2 and still comes first.
    EXPECT_EQ(Itens(janela.RxDBLookupCombo2), (QStringList{QStringLiteral("Aberto"), QStringLiteral("Reservado")}));
}

// Direct print: with no printer and a preselected inactive layout nothing
// is selected, "Imprimir" lists both impediments and the window stays;
// with printers the default one and the given layout are selected.
TEST_P(JanelaEscolhaLayout, ImprimirSemPreview)
{
    Gravar(1, QStringLiteral("Inativo"), 4, {}, {}, 0);
    Gravar(2, QStringLiteral("Guia"), 4);
    // An empty structure means no printers and no default one.
    TFabrica<IListaImpressoras>::RegistrarChamada([] { return TImpressorasSistema{}; });
    QuandoAbrir<TfrmImprimirSemPreview>([this](TfrmImprimirSemPreview *janela) {
        // Layout 1 was requested but is inactive, so it is missing from the list and nothing
        // replaces it. The single row is layout 2, left for the clerk to choose.
        EXPECT_EQ(janela->cbLayout->currentIndex(), -1);
        EXPECT_EQ(janela->cbLayout->count(), 1);
        janela->bt_Imprimir->click();
        EXPECT_TRUE(janela->isVisible());
        ASSERT_EQ(FDialogos.mensagens.size(), 1);
        EXPECT_EQ(FDialogos.mensagens[0].titulo, QStringLiteral("Aviso de Impressão"));
        EXPECT_EQ(FDialogos.mensagens[0].icone, IDialogos::TIcone::Aviso);
        // The message is one heading followed by one line per impediment, the printer before the
        // layout. Splitting it checks the number of lines as well as the words.
        EXPECT_EQ(FDialogos.mensagens[0].texto.split(QLatin1Char('\n')),
                  (QStringList{QStringLiteral("Foram encontrados os seguintes impedimentos para a impressão"),
                               QStringLiteral("Não existe impressora definida"),
                               QStringLiteral("Layout para impressão não foi definido")}));
        janela->bt_Cancelar->click();
    });
    // Kind 4 with layout 1 requested. Cancelling gives Imprime false and -1 for the printer.
    const TRetornoSemPreview cancelado = TfrmImprimirSemPreview::ImprimirSemPreview(4, 1, false);
    EXPECT_FALSE(cancelado.Imprime);
    EXPECT_EQ(cancelado.idImpressora, -1);

    // From here on the factory supplies two printers, with the second as default.
    TFabrica<IListaImpressoras>::RegistrarChamada([] {
        return TImpressorasSistema{{QStringLiteral("Laser"), QStringLiteral("Jato")}, QStringLiteral("Jato")};
    });
    QuandoAbrir<TfrmImprimirSemPreview>([](TfrmImprimirSemPreview *janela) {
        // With true as the third argument the layout given cannot be exchanged, so the list is
        // disabled.
        EXPECT_FALSE(janela->cbLayout->isEnabled());
        janela->grab().save(QDir(PastaImagensTeste()).filePath(QStringLiteral("frmImprimirSemPreview.png")));
        janela->bt_Imprimir->click();
    });
    const TRetornoSemPreview retorno = TfrmImprimirSemPreview::ImprimirSemPreview(4, 2, true);
    EXPECT_TRUE(retorno.Imprime);
    // The printer is returned as its position in the list: Laser is 0 and Jato, the default, is 1.
    EXPECT_EQ(retorno.idImpressora, 1);
    EXPECT_EQ(retorno.idLayout, 2);
    // The one message is still that of the first attempt, so the second print raised no warning.
    EXPECT_EQ(FDialogos.mensagens.size(), 1);
}

// Repeats the cases above for each server in ServidoresDeTeste().
INSTANTIATE_TEST_SUITE_P(Servidores, JanelaEscolhaLayout, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
