// The quick report's windows offscreen: the simple window (its refusals,
// the filter on entering the report page and its audit lines, the ticks'
// positions, the grouped grid printed and exported, storing and loading)
// and the maintenance window (storing, the refused page change, loading an
// inactive report, moving an item, the schema check's refusal).

#include "AberturaArquivo.h"
#include "AmbienteTeste.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "BancoTeste.h"
#include "TabelasLiberadasTeste.h"
#include "ConjuntoDados.h"
#include "DialogosTeste.h"
#include "Excecoes.h"
#include "F_Rel_Usuario.h"
#include "F_Rel_Usuario_Arquivar.h"
#include "F_ZeqRelUsuario.h"
#include "Fabricas.h"
#include "GradeKolt.h"
#include "ImprimirGrade.h"
#include "ImpressaoGrade.h"
#include "Info.h"
#include "JanelaTeste.h"
#include "FiltroAtual.h"
#include "LeituraPlanilha.h"
#include "LinhaFiltroGrade.h"
#include "ListaMarcavel.h"
#include "RelatorioRapido.h"
#include "ServicosDicionario.h"
#include "frmPrintGridConfig.h"

#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QQueue>
#include <QTabWidget>
#include <QTableWidget>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QToolButton>

#include <algorithm>

#include <functional>

namespace tstJanelasRelatorioRapido {

// Given to the user who enters in SetUp and compared again with CHAVE_DO_ACESSO in the audit
// checks: filters are audited under KOLT_PESQ_RRAPI, prints and exports under KOLT_EXPT_RRAPI, and
// loading a stored report under KOLT_GERE_RELRA.
const QStringList Chaves{QStringLiteral("KOLT_PESQ_RRAPI"), QStringLiteral("KOLT_EXPT_RRAPI"),
                         QStringLiteral("KOLT_PESQ_RELRA"), QStringLiteral("KOLT_GERE_RELRA")};

// Serves both the simple and the advanced window. It fixes the dictionary, so the field counts are
// known, and replaces the filter composer with a queue of answers, so a test queues its answers
// first and then does what opens the composer.
class JanelasRelatorioRapido : public TesteJanela<TesteBancoDividas>
{
protected:
    void SetUp() override
    {
        TesteJanela::SetUp();
        // A small dictionary of the register: two plain fields, a value
        // and a code described in descriptive table 12.
        Banco().Executar(QStringLiteral("delete from UVE_DICIONARIO_DADOS where upper(TABELA) = 'KOLT_LDIVIDA'"));
        const struct {
            const char *nome;
            const char *descricao;
            const char *tipo;
            int tipoDado;
        } campos[] = {{"D001", "Módulo", "C", 16},
                      {"D009", "Valor Origem", "N", 0},
                      {"D016", "Ajuizamento", "C", 1},
                      {"D019", "Inscrição", "C", 0}};
        // A tipoDado of 1 is what gives the field descriptive table 12 in ASSOCIA_TABELA, so D016
        // is described and the other three get 0. The descriptions are read as UTF-8 because of
        // their accents; the names are plain ASCII.
        for (const auto &c : campos)
            ExecutarSQL(AliasPadrao,
                        QStringLiteral("insert into UVE_DICIONARIO_DADOS (TABELA, NOME_CAMPO, DESCRICAO_CAMPO, TIPO, "
                                       "TIPO_DADO, APRESENTACAO, ASSOCIA_TABELA, TAMANHO) values ('KOLT_LDIVIDA', :N, "
                                       ":D, :T, :TD, 1, :A, 10)"),
                        {{QStringLiteral("N"), QString::fromLatin1(c.nome)},
                         {QStringLiteral("D"), QString::fromUtf8(c.descricao)},
                         {QStringLiteral("T"), QString::fromLatin1(c.tipo)},
                         {QStringLiteral("TD"), c.tipoDado},
                         {QStringLiteral("A"), c.tipoDado == 1 ? 12 : 0}});
        // Rows left under these two ids are removed first, so the inserts below neither collide
        // with them nor add to them.
        Banco().Executar(QStringLiteral("delete from UVE_TABELAS_DESCRITIVAS where ID in (12, 99)"));
        // Table 99 gets a single active entry, GER. It is the TIPO that Manutencao later finds in
        // the report it stores without choosing one.
        Banco().Executar(QStringLiteral("insert into UVE_TABELAS_DESCRITIVAS (ID, CHAVE, DESCRICAO, ATIVA) "
                                        "values (99, 'GER', 'Gerencial', 'S')"));
        for (const auto &[chave, descricao] : {std::pair{"N", "Não Ajuizado"}, std::pair{"P", "Em Ajuizamento"},
                                               std::pair{"S", "Em Execução"}})
            ExecutarSQL(AliasPadrao,
                        QStringLiteral("insert into UVE_TABELAS_DESCRITIVAS (ID, CHAVE, DESCRICAO, ATIVA) "
                                       "values (12, :C, :D, 'S')"),
                        {{QStringLiteral("C"), QString::fromLatin1(chave)},
                         {QStringLiteral("D"), QString::fromUtf8(descricao)}});
        AtualizacaoRelatorioRapido(AliasPadrao);
        // The tables are released for the same user number, 80, that enters here; the two calls
        // have to agree.
        EntrarComo(80, QStringLiteral("MARIA"), Chaves);
        LiberarTabelas(80);
        // The composer answers from the script; an empty script cancels.
        TFabrica<IDialogoFiltro>::RegistrarChamada([this](TConstrutorDeFiltro &c) {
            // Counted before the queue is looked at, so FFiltros tells how often the composer was
            // opened, whatever the answer. A count of 0 proves that a refused page change never
            // got that far.
            ++FFiltros;
            if (!FRespostas.isEmpty() && FRespostas.dequeue()(c))
                c.AcaoBotao = 1;
        });
    }
    void TearDown() override
    {
        // The composer's callback holds this fixture, and the others may refer to local variables
        // of a finished test, so all four go before the next test starts.
        TFabrica<IDialogoFiltro>::Remover();
        TFabrica<IVisualizacaoImpressao>::Remover();
        TFabrica<IEscolhaArquivoExportacao>::Remover();
        TFabrica<IAberturaArquivo>::Remover();
        TesteJanela::TearDown();
    }

    // Queues an answer that applies a ready condition. It must be called before the action that
    // opens the composer. An empty sql stands for removing the filter. No condition rows are set,
    // so a test that stores and reloads a filter uses AplicarModulo instead.
    void Aplicar(const QString &sql, const QString &texto = QStringLiteral("condição"))
    {
        FRespostas.enqueue([sql, texto](TConstrutorDeFiltro &c) {
            c.LinhaRetornoSQL = sql;
            c.LinhaApres = texto;
            return true;
        });
    }
    // Leaves AcaoBotao untouched. An empty queue has the same effect, but a queued refusal keeps
    // its place when further answers follow it.
    void Cancelar()
    {
        FRespostas.enqueue([](TConstrutorDeFiltro &) { return false; });
    }
    // "Módulo" equal to the value, composed as the dialog composes it, with
    // its condition rows.
    void AplicarModulo(const QString &modulo)
    {
        // The search for the field runs inside the queued function because the composer, and with
        // it the list of fields, exists only once it is opened.
        FRespostas.enqueue([modulo](TConstrutorDeFiltro &c) {
            int campo = 0;
            // The name is matched by its ending and without regard to letter case, so a prefix
            // before D001 does no harm. Without a match campo stays 0, which the check below
            // reports.
            for (const TCampoFiltro &f : c.Campos())
                if (f.NomeCampo.endsWith(QLatin1String("D001"), Qt::CaseInsensitive))
                    campo = f.Numero;
            EXPECT_GT(campo, 0);
            TFiltroAtual filtro(c);
            TValorFiltro valor;
            valor.Texto = modulo;
            // The condition has to be added before the three results are read, as the SQL, the
            // wording and the stored form are all taken from the same filter object.
            filtro.AdicionarCondicao(campo, 0, valor, false);
            c.LinhaRetornoSQL = filtro.LinhaSQL();
            c.LinhaApres = filtro.Apresentacao();
            c.XMLFiltro = filtro.ParaXML();
            return true;
        });
    }

    // Both the text and the key must match exactly, so an audit line with the right words under
    // another access key is not counted.
    int Auditorias(const QString &texto, const QString &chave)
    {
        return ValorUnicoSQL(AliasPadrao,
                             QStringLiteral("select count(*) from UVE_AUDITORIA where OCORRENCIA = :O and "
                                            "CHAVE_DO_ACESSO = :C"),
                             {{QStringLiteral("O"), texto}, {QStringLiteral("C"), chave}})
            .toInt();
    }
    // Also used for max() queries: a null result, as over an empty table, reads as 0 through
    // toInt().
    int Contar(const QString &sql) { return ValorUnicoSQL(AliasPadrao, sql, {}).toInt(); }

    // Clicks the print button, confirms the print's options and gives what
    // went to the preview.
    static QList<TImpressaoGrade> Imprimir(QPushButton &botao)
    {
        QList<TImpressaoGrade> impressas;
        // The callback writes into the local list by reference, which is why it is removed again
        // before the list is returned.
        TFabrica<IVisualizacaoImpressao>::RegistrarChamada(
            [&](QWidget *, const TImpressaoGrade &impressao) { impressas.append(impressao); });
        // Has to be arranged before the click: the options window opens inside the click, and the
        // click does not return until that window is closed.
        QuandoAbrir<TfrmPrintGridConfig>([](TfrmPrintGridConfig *config) { config->btnImprimir->click(); });
        botao.click();
        TFabrica<IVisualizacaoImpressao>::Remover();
        return impressas;
    }

    // Clicks the export button with the file chosen in destino (read at each
    // click; empty: the clerk gave up) and gives the file written.
    static QByteArray Exportar(QPushButton &botao, const QString &destino)
    {
        // destino is held by reference and the registration stays after the return. The caller's
        // string must therefore outlive any later click, and changing it changes the next answer.
        TFabrica<IEscolhaArquivoExportacao>::RegistrarChamada(
            [&destino](QWidget *, TTipoGrade, const QString &) { return destino; });
        TFabrica<IAberturaArquivo>::RegistrarChamada([](const QString &) { return true; });
        botao.click();
        // If no file was written, open() fails and the result is an empty array, so the caller's
        // contains() checks fail instead of reading old data.
        QFile planilha(destino);
        return planilha.open(QIODevice::ReadOnly) ? planilha.readAll() : QByteArray();
    }

    // Ticks or unticks the field of that name in the window's list, as a
    // click on its tick box does.
    static void Marcar(TF_Rel_Usuario &janela, const QString &nome, bool marcado,
                       const QString &coluna = QStringLiteral("Selecionar"))
    {
        // Works on the list's model and not on the mouse: it finds the row by name and the column
        // by field, makes sure the cell takes input and then writes the value. An ASSERT here ends
        // this helper, not the test that called it.
        TListaMarcavel &lista = janela.ListaCampos();
        const int linha = janela.Campos().IndiceDe(nome);
        ASSERT_GE(linha, 0) << nome.toStdString();
        const QModelIndex indice = lista.index(linha, lista.IndiceCampo(coluna));
        ASSERT_TRUE(indice.flags().testFlag(Qt::ItemIsEditable));
        ASSERT_TRUE(lista.setData(indice, marcado, Qt::EditRole));
    }
    // Gives the field's place among the ticked ones, or -1 when it is not ticked. The name has to
    // exist in the list, since its index is used without a check.
    static int Posicao(const TF_Rel_Usuario &janela, const QString &nome)
    {
        return janela.Campos().Campos().at(janela.Campos().IndiceDe(nome)).Posicao;
    }

    // Taken from the front, one answer for each opening of the composer. The function's result
    // decides whether the filter counts as applied.
    QQueue<std::function<bool(TConstrutorDeFiltro &)>> FRespostas;
    int FFiltros = 0;
};

// Without the quick reports' table the window does not open.
TEST_P(JanelasRelatorioRapido, SemTabelaRecusa)
{
    // The reports' table goes last, after the items that point to it through REF_RELATORIO.
    Banco().Executar(QStringLiteral("drop table UVE_RELATORIO_RAPIDO_FILTROS"));
    Banco().Executar(QStringLiteral("drop table UVE_RELATORIO_RAPIDO_ITENS"));
    Banco().Executar(QStringLiteral("drop table UVE_RELATORIO_RAPIDO"));
    TDialogosTeste dialogos;
    // The refusal comes from the constructor as an exception, so no window is left to close. The
    // message must already have been given by then.
    EXPECT_THROW(TF_Rel_Usuario janela, EAbortado);
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens.at(0).titulo, QStringLiteral("Atenção!!!"));
    EXPECT_EQ(dialogos.mensagens.at(0).texto,
              QStringLiteral("Para que esta tela funcione corretamente é necessário a versão 7.2 do Sistema UVE!"));
}

// Entering the report page: refused with nothing ticked; a cancelled filter
// leaves it empty; a filter and its removal are audited and read the rows.
TEST_P(JanelasRelatorioRapido, FiltroAoEntrar)
{
    TDialogosTeste dialogos;
    TAreaTeste area;
    auto *janela = new TF_Rel_Usuario;
    area.Hospedar(janela);
    // Four fields come from the dictionary written in SetUp; the window adds 33 of its own. A
    // change to either list changes this sum.
    ASSERT_EQ(janela->Campos().Campos().size(), 4 + 33);
    // "Dados Associados" takes input only on a described field.
    TListaMarcavel &lista = janela->ListaCampos();
    const int dados = lista.IndiceCampo(QStringLiteral("Dados_Relativos"));
    EXPECT_FALSE(lista.index(janela->Campos().IndiceDe(QStringLiteral("D001")), dados).flags() & Qt::ItemIsEditable);
    EXPECT_TRUE(lista.index(janela->Campos().IndiceDe(QStringLiteral("D016")), dados).flags() & Qt::ItemIsEditable);

    // Nothing is ticked, so the page change is undone at once: the index is read back as the
    // fields page.
    janela->pgcRelatorioUsuario->setCurrentIndex(TF_Rel_Usuario::tabRelatorio);
    EXPECT_EQ(janela->pgcRelatorioUsuario->currentIndex(), TF_Rel_Usuario::tabCampos);
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens.at(0).titulo, QStringLiteral("Atenção!!!"));
    EXPECT_EQ(dialogos.mensagens.at(0).texto,
              QStringLiteral("Selecione ao menos um campo do cadastro para efetuar o relatório!"));
    EXPECT_EQ(FFiltros, 0);

    Marcar(*janela, QStringLiteral("D001"), true);
    Marcar(*janela, QStringLiteral("D016"), true);
    // Queued before the page change, because entering the report page opens the composer by
    // itself.
    Cancelar();
    janela->pgcRelatorioUsuario->setCurrentIndex(TF_Rel_Usuario::tabRelatorio);
    // Cancelling the filter does not undo the page change, unlike the refusal above. The page
    // stays, without rows and with printing disabled.
    EXPECT_EQ(janela->pgcRelatorioUsuario->currentIndex(), TF_Rel_Usuario::tabRelatorio);
    EXPECT_EQ(FFiltros, 1);
    EXPECT_FALSE(janela->Resultado().Ativo());
    EXPECT_FALSE(janela->VBB_Imprimir->isEnabled());

    // The alias A belongs to the condition, so the count below names the table A as well and can
    // use the same text.
    const QString condicao = QStringLiteral("A.D001 = 'IPTU'");
    Aplicar(condicao);
    janela->VBB_Filtro->click();
    ASSERT_TRUE(janela->Resultado().Ativo());
    // All the rows are read before Quantidade() is compared with the table's own count.
    janela->Resultado().LerTodas();
    EXPECT_EQ(janela->Resultado().Quantidade(), Contar(QStringLiteral("select count(*) from KOLT_LDIVIDA A where ")
                                                           + condicao));
    // The audit line quotes the condition itself, so the expected text is put together from the
    // same string that was applied.
    EXPECT_EQ(Auditorias(QStringLiteral("Formulário: Simples || Utilizou o Filtro: \"") + condicao + u'"',
                         QStringLiteral("KOLT_PESQ_RRAPI")),
              1);
    // The description of D016 shows under its caption; the code hides.
    const int l = janela->grdRelatorio->IndiceColuna(QStringLiteral("D016L"));
    ASSERT_GE(l, 0);
    EXPECT_FALSE(janela->grdRelatorio->isColumnHidden(l));
    EXPECT_EQ(janela->Resultado().headerData(l, Qt::Horizontal).toString(), QStringLiteral("Ajuizamento"));
    EXPECT_TRUE(janela->grdRelatorio->isColumnHidden(janela->grdRelatorio->IndiceColuna(QStringLiteral("D016"))));

    // Applying an empty condition means removing the filter. VFiltro() then holds "0=0", which is
    // true for any row, so the query keeps a valid condition and returns the whole table.
    Aplicar(QString());
    janela->VBB_Filtro->click();
    janela->Resultado().LerTodas();
    EXPECT_EQ(janela->Resultado().Quantidade(), Contar(QStringLiteral("select count(*) from KOLT_LDIVIDA")));
    EXPECT_EQ(janela->VFiltro(), QStringLiteral("0=0"));
    EXPECT_EQ(Auditorias(QStringLiteral("Formulário: Simples || Desativou o Filtro"), QStringLiteral("KOLT_PESQ_RRAPI")),
              1);
    // Still the one message of the refused entry: neither cancelling, filtering nor removing the
    // filter gives another.
    EXPECT_EQ(dialogos.mensagens.size(), 1);
    Capturar(*janela, QStringLiteral("F_Rel_Usuario_Relatorio"));
    // Going back to the fields closes the result, so a later entry starts from a new query.
    janela->pgcRelatorioUsuario->setCurrentIndex(TF_Rel_Usuario::tabCampos);
    EXPECT_FALSE(janela->Resultado().Ativo());
    Capturar(*janela, QStringLiteral("F_Rel_Usuario_Campos"));
}

// Ticking A, B, unticking A and ticking C: B takes place 0, C place 1.
TEST_P(JanelasRelatorioRapido, Posicoes)
{
    TDialogosTeste dialogos;
    TF_Rel_Usuario janela;
    // Step by step: D001 takes 0 and D009 takes 1; unticking D001 sets it to -1 and moves D009
    // down to 0; D019 then takes the next free place, 1.
    Marcar(janela, QStringLiteral("D001"), true);
    Marcar(janela, QStringLiteral("D009"), true);
    Marcar(janela, QStringLiteral("D001"), false);
    Marcar(janela, QStringLiteral("D019"), true);
    EXPECT_EQ(Posicao(janela, QStringLiteral("D009")), 0);
    EXPECT_EQ(Posicao(janela, QStringLiteral("D019")), 1);
    EXPECT_EQ(Posicao(janela, QStringLiteral("D001")), -1);
    // The list shows the positions as they stand.
    TListaMarcavel &lista = janela.ListaCampos();
    EXPECT_EQ(lista.index(janela.Campos().IndiceDe(QStringLiteral("D019")), lista.IndiceCampo(QStringLiteral("Posicao")))
                  .data(Qt::EditRole)
                  .toInt(),
              1);
}

// The grid grouped by a column: the first change expands the groups, the
// footer sums, and the print and the export carry the group rows.
TEST_P(JanelasRelatorioRapido, GradeAgrupadaImprimeEExporta)
{
    TDialogosTeste dialogos;
    TAreaTeste area;
    auto *janela = new TF_Rel_Usuario;
    area.Hospedar(janela);
    Marcar(*janela, QStringLiteral("D001"), true);
    Marcar(*janela, QStringLiteral("D009"), true);
    // Entering the page with an empty condition lists all the debts, so the database's own counts
    // and sums can serve as the expected values.
    Aplicar(QString());
    janela->pgcRelatorioUsuario->setCurrentIndex(TF_Rel_Usuario::tabRelatorio);
    ASSERT_TRUE(janela->Resultado().Ativo());
    TGradeKolt &grade = *janela->grdRelatorio;
    // With, say, 10 debts in 3 modules the expanded grid has 13 rows, each debt plus one row for
    // each group, and the collapsed one has 3.
    const int dividas = Contar(QStringLiteral("select count(*) from KOLT_LDIVIDA"));
    const int modulos = Contar(QStringLiteral("select count(distinct D001) from KOLT_LDIVIDA"));

    grade.AgruparPorColuna(QStringLiteral("D001"));
    EXPECT_TRUE(janela->btnExpandirRel->isVisible());
    EXPECT_EQ(grade.model()->rowCount(), dividas + modulos);   // expanded: every row under its group
    // Collapses the groups, and they stay so for the print below.
    janela->btnRetrairRel->click();
    EXPECT_EQ(grade.model()->rowCount(), modulos);
    grade.DefinirResumos({{QStringLiteral("D009"), TTipoResumo::Soma, QStringLiteral(",0.00"), true, true}});
    // The sum is worked out by the database and then formatted with the same pattern as the
    // footer, so a difference in rounding or separators cannot hide a wrong total.
    const double soma = ValorUnicoSQL(AliasPadrao, QStringLiteral("select sum(D009) from KOLT_LDIVIDA"), {}).toDouble();
    EXPECT_TRUE(grade.TextoRodape(QStringLiteral("D009")).contains(TextoCelula(soma, QStringLiteral(",0.00"))))
        << grade.TextoRodape(QStringLiteral("D009")).toStdString();

    const QList<TImpressaoGrade> impressas = Imprimir(*janela->VBB_Imprimir);
    // One click must bring exactly one preview; first() below relies on it.
    ASSERT_EQ(impressas.size(), 1);
    const TImpressaoGrade &impressa = impressas.first();
    EXPECT_TRUE(impressa.Paisagem);
    EXPECT_EQ(impressa.MargemSuperior, 25000);
    EXPECT_EQ(impressa.Cabecalho.Esquerda, Info.Usuario);
    EXPECT_TRUE(impressa.Cabecalho.Centro.endsWith(QStringLiteral("Relatório do Cadastro do KOLT")));
    EXPECT_EQ(impressa.Rodape.Esquerda, QStringLiteral("QELM for Windows"));
    // The groups are collapsed on the screen, yet the print still has one group row for each
    // module.
    EXPECT_EQ(impressa.LinhasGrupo.size(), modulos);
    // The PDF is left in the test images' folder, to be looked at; no check reads it.
    GerarPDFImpressaoGrade(impressa, QDir(PastaImagensTeste()).filePath(QStringLiteral("F_Rel_Usuario.pdf")));
    EXPECT_EQ(Auditorias(QStringLiteral("Formulário: Simples || Imprimiu o Relatório de Usuário."),
                         QStringLiteral("KOLT_EXPT_RRAPI")),
              1);

    QTemporaryDir pasta;
    // The name is kept apart from destino, which is emptied later, because the audit check still
    // needs it.
    const QString arquivo = pasta.filePath(QStringLiteral("Consulta.xls"));
    QString destino = arquivo;
    const QByteArray conteudo = Exportar(*janela->BT_Exportar, destino);
    EXPECT_TRUE(conteudo.contains("Valor Origem"));
    // The bracket after the module's name belongs to the group row's text. A search for the name
    // alone could also be met by an ordinary cell.
    EXPECT_TRUE(conteudo.contains("IPTU (")) << "the group rows are exported";
    EXPECT_EQ(Auditorias(QStringLiteral("Formulário: Simples || Criou arquivo ") + arquivo,
                         QStringLiteral("KOLT_EXPT_RRAPI")),
              1);
    // Cancelled: audited with an empty name.
    destino.clear();
    // The callbacks that Exportar registered are still in place and read destino again, which is
    // now empty. The click is thus a cancelled choice, and the audit count goes from 1 to 2.
    janela->BT_Exportar->click();
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from UVE_AUDITORIA where OCORRENCIA like "
                                    "'Formulário: Simples || Criou arquivo%'")),
              2);
    Capturar(*janela, QStringLiteral("F_Rel_Usuario_Agrupado"));
}

// The report grid's column filters: only the debts of the module typed
// (letter case ignored) show, group, sum, print and export, and every
// change of the filter switches the groups over. Long texts are cut at 250
// characters and values show two decimals.
TEST_P(JanelasRelatorioRapido, FiltroDeColunasECorteDeTexto)
{
    // A supervisor's expression field giving a text of 300 characters.
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into UVE_DICIONARIO_DADOS (TABELA, NOME_CAMPO, DESCRICAO_CAMPO, TIPO, TIPO_DADO, "
                               "APRESENTACAO, TABELA_EXTERNA, TE_PARAMETROS, TAMANHO) values ('KOLT_LDIVIDA', "
                               "'OBSLONGA', 'Observação', 'C', 4, 1, 'SQL', :P, 300)"),
                {{QStringLiteral("P"), QStringLiteral(";;rpad(:D001, 300, \"x\")")}});
    TDialogosTeste dialogos;
    TAreaTeste area;
    // The extra dictionary field has to be in the table before the window is built, for its list
    // to offer it.
    auto *janela = new TF_Rel_Usuario;
    area.Hospedar(janela);
    // OBSLONGA is the expression field inserted above; D001 is needed for the grouping and D009
    // for the sum.
    for (const char *campo : {"D001", "D009", "OBSLONGA"})
        Marcar(*janela, QString::fromLatin1(campo), true);
    Aplicar(QString());
    janela->pgcRelatorioUsuario->setCurrentIndex(TF_Rel_Usuario::tabRelatorio);
    ASSERT_TRUE(janela->Resultado().Ativo());
    TGradeKolt &grade = *janela->grdRelatorio;
    // The filter, the groups and the sum are compared with counts over the whole table, so no row
    // may be left unread.
    janela->Resultado().LerTodas();

    // The field's text is in the column whose name ends in L. The cell keeps all 300 characters,
    // and just the text shown is cut to 250, so the cut belongs to the display and not to the
    // data.
    const QModelIndex longa = grade.model()->index(0, grade.IndiceColuna(QStringLiteral("OBSLONGAL")));
    EXPECT_EQ(longa.data(Qt::EditRole).toString().size(), 300);
    EXPECT_EQ(grade.TextoExibido(longa).size(), 250);
    const QModelIndex valor = grade.model()->index(0, grade.IndiceColuna(QStringLiteral("D009")));
    EXPECT_EQ(grade.TextoExibido(valor), TextoCelula(valor.data(Qt::EditRole), QStringLiteral(",0.00")));

    // The smallest module is the one typed, and the largest, read further down, is the one that
    // must be absent. They differ because at least two modules are required below.
    const QString modulo = ValorUnicoSQL(AliasPadrao, QStringLiteral("select min(D001) from KOLT_LDIVIDA"), {}).toString();
    const int doModulo = Contar(QStringLiteral("select count(*) from KOLT_LDIVIDA where D001 = '") + modulo + u'\'');
    const int modulos = Contar(QStringLiteral("select count(distinct D001) from KOLT_LDIVIDA"));
    ASSERT_GT(modulos, 1) << "the generator's debts span several modules";
    grade.AgruparPorColuna(QStringLiteral("D001"));
    grade.DefinirResumos({{QStringLiteral("D009"), TTipoResumo::Soma, QStringLiteral(",0.00"), true, true}});
    EXPECT_EQ(grade.model()->rowCount(), janela->Resultado().Quantidade() + modulos) << "first change: expanded";

    // The module is typed in small letters to prove that case is ignored. The filter's wording
    // keeps the letters as typed, not as stored.
    grade.LinhaFiltro()->DefinirTexto(QStringLiteral("D001"), modulo.toLower());
    EXPECT_EQ(grade.model()->rowCount(), 1) << "second change: collapsed, one group";
    EXPECT_EQ(grade.TextoFiltro(), QStringLiteral("[Módulo] contém '") + modulo.toLower() + u'\'');
    // The same sum limited to the module, so a footer that still added the filtered rows would be
    // found out.
    const double soma =
        ValorUnicoSQL(AliasPadrao, QStringLiteral("select sum(D009) from KOLT_LDIVIDA where D001 = '") + modulo + u'\'',
                      {})
            .toDouble();
    EXPECT_EQ(grade.TextoRodape(QStringLiteral("D009")), TextoCelula(soma, QStringLiteral(",0.00")));
    // Filtering left the groups collapsed, so they are opened by hand: the one group row plus its
    // debts, for example 1 + 4 = 5 rows.
    janela->btnExpandirRel->click();
    EXPECT_EQ(grade.model()->rowCount(), 1 + doModulo);
    Capturar(*janela, QStringLiteral("F_Rel_Usuario_Filtrado"));

    const QList<TImpressaoGrade> impressas = Imprimir(*janela->VBB_Imprimir);
    ASSERT_EQ(impressas.size(), 1);
    // With the filter on there must be one group row in the print, not one for each module in the
    // table.
    EXPECT_EQ(impressas.first().LinhasGrupo.size(), 1);
    EXPECT_EQ(impressas.first().Linhas.size(), 1 + doModulo + 1) << "the group, its debts, the footer";
    GerarPDFImpressaoGrade(impressas.first(),
                           QDir(PastaImagensTeste()).filePath(QStringLiteral("F_Rel_Usuario_Filtrado.pdf")));

    QTemporaryDir pasta;
    QString arquivo = pasta.filePath(QStringLiteral("Filtrado.xls"));
    const QByteArray conteudo = Exportar(*janela->BT_Exportar, arquivo);
    // With the smallest module typed, any trace of the largest one's group row would mean that the
    // export ignored the filter.
    const QString outro = ValorUnicoSQL(AliasPadrao, QStringLiteral("select max(D001) from KOLT_LDIVIDA"), {}).toString();
    EXPECT_TRUE(conteudo.contains((modulo + QStringLiteral(" (")).toUtf8()));
    EXPECT_FALSE(conteudo.contains((outro + QStringLiteral(" (")).toUtf8())) << "only the module typed is exported";
    // The text is the module's name filled up with x to 300 and cut at 250. For a name of four
    // letters, such as IPTU, that leaves 246 x in a row; finding 247 would mean the export wrote
    // the uncut text.
    const qsizetype xis = 250 - modulo.size();
    EXPECT_TRUE(conteudo.contains(QByteArray(xis, 'x')));
    EXPECT_FALSE(conteudo.contains(QByteArray(xis + 1, 'x'))) << "the text is exported cut";

    // Clearing the text is a third change and switches the groups over once more, back to expanded
    // with all the modules.
    grade.LinhaFiltro()->DefinirTexto(QStringLiteral("D001"), QString());
    EXPECT_TRUE(grade.TextoFiltro().isEmpty());
    EXPECT_EQ(grade.model()->rowCount(), janela->Resultado().Quantidade() + modulos) << "cleared: expanded again";
}

// "&Arquivo": the ticks and the filter stored, then loaded back into a
// fresh choice (a stored item whose field is gone is skipped).
TEST_P(JanelasRelatorioRapido, ArquivarECarregar)
{
    TDialogosTeste dialogos;
    TAreaTeste area;
    auto *janela = new TF_Rel_Usuario;
    area.Hospedar(janela);
    // The order of the ticks fixes the places stored later: D019 gets 0, D016 gets 1 and SEQUENCIA
    // gets 2.
    Marcar(*janela, QStringLiteral("D019"), true);
    Marcar(*janela, QStringLiteral("D016"), true);
    // D016 stays ticked but without its associated data. The item is stored with an N, and the
    // flag must come back false on loading.
    Marcar(*janela, QStringLiteral("D016"), false, QStringLiteral("Dados_Relativos"));
    Marcar(*janela, QStringLiteral("SEQUENCIA"), true);
    // This answer also sets the filter's condition rows, which the loading further down needs to
    // rebuild the condition.
    AplicarModulo(QStringLiteral("IPTU"));
    janela->VBB_Filtro->click();
    const QString condicao = janela->VFiltro();
    const QString texto = janela->Construtor()->LinhaApres;
    EXPECT_TRUE(condicao.contains(QStringLiteral("'IPTU'"), Qt::CaseInsensitive)) << condicao.toStdString();

    // Arranged before the click on VBB_Arquivo, which opens the window and returns once it is
    // closed. The steps inside add a report, name it, save it and close.
    QuandoAbrir<TF_Rel_Usuario_Arquivar>([](TF_Rel_Usuario_Arquivar *arquivo) {
        arquivo->VBB_Incluir->click();
        arquivo->edtNome->setText(QStringLiteral("Inscrições IPTU"));
        arquivo->VBB_Gravar->click();
        arquivo->VBB_Fechar->click();
    });
    janela->VBB_Arquivo->click();
    // The report just saved is taken as the one with the highest number; 0 would mean that none
    // was stored.
    const int relatorio = Contar(QStringLiteral("select max(REFERENCIAL) from UVE_RELATORIO_RAPIDO"));
    ASSERT_GT(relatorio, 0);
    // The items are read straight from the storage, without the window, so an error in storing
    // cannot be hidden by the same error in loading.
    TArquivoRelatorioRapido arquivo(AliasPadrao, QStringLiteral("KOLT"));
    QStringList itens;
    // Each item is written as field@place followed by S or N for its associated data, so "D016@1N"
    // holds all three facts in one comparison.
    for (const TItemRelatorioRapido &item : arquivo.Itens(relatorio))
        itens.append(item.Campo + u'@' + QString::number(item.Posicao) + (item.Associado ? u'S' : u'N'));
    EXPECT_EQ(itens, (QStringList{QStringLiteral("D019@0N"), QStringLiteral("D016@1N"),
                                  QStringLiteral("SEQUENCIA@2N")}));
    // An item whose field is no longer offered.
    ExecutarSQL(AliasPadrao,
                QStringLiteral("insert into UVE_RELATORIO_RAPIDO_ITENS (REFERENCIAL, REF_RELATORIO, CAMPO, ASSOCIADO, "
                               "POSICAO, CAMPO_EXTRA, TIPO) values (999, :R, 'D099', 'N', 1, 'N', 0)"),
                {{QStringLiteral("R"), relatorio}});

    // A fresh choice, then the stored one loaded.
    Marcar(*janela, QStringLiteral("D019"), false);
    // A mark that the stored report does not have. After loading it must be gone (-1), which shows
    // that loading replaces the choice and does not add to it.
    Marcar(*janela, QStringLiteral("D001"), true);
    QuandoAbrir<TF_Rel_Usuario_Arquivar>([](TF_Rel_Usuario_Arquivar *arquivo) { arquivo->VBB_Carregar->click(); });
    janela->VBB_Arquivo->click();
    EXPECT_EQ(Posicao(*janela, QStringLiteral("D001")), -1);
    EXPECT_EQ(Posicao(*janela, QStringLiteral("D019")), 0);
    // The unknown D099 was stored with place 1, the same as D016. Skipping it must neither push
    // D016 away nor leave a gap before SEQUENCIA.
    EXPECT_EQ(Posicao(*janela, QStringLiteral("D016")), 1);
    EXPECT_EQ(Posicao(*janela, QStringLiteral("SEQUENCIA")), 2);
    EXPECT_FALSE(janela->Campos().Campos().at(janela->Campos().IndiceDe(QStringLiteral("D016"))).DadosRelativos);
    // The condition comes back as it was made, from its stored rows.
    EXPECT_EQ(janela->VFiltro(), condicao);
    EXPECT_EQ(janela->Construtor()->LinhaApres, texto);
    // The skipped item must go by silently: any message at all fails the test and is printed.
    EXPECT_TRUE(dialogos.mensagens.isEmpty())
        << (dialogos.mensagens.isEmpty() ? QString() : dialogos.mensagens.last().texto).toStdString();
}

// The maintenance window on its own: the schema check's refusal; storing;
// the refused page change; moving an item; loading an inactive report.
TEST_P(JanelasRelatorioRapido, Manutencao)
{
    TDialogosTeste dialogos;
    {
        // An open transaction is what the check on opening finds. The block ends it before the
        // real window below is built, so the refusal is not repeated there.
        TTransacao pendente(AliasPadrao);
        TF_Rel_Usuario_Arquivar janela(u'S', QStringLiteral("Simples"));
        ASSERT_EQ(dialogos.mensagens.size(), 1);
        EXPECT_EQ(dialogos.mensagens.at(0).titulo, QStringLiteral("Atenção!!!"));
        EXPECT_TRUE(dialogos.mensagens.at(0).texto.startsWith(QStringLiteral("Existe(m) tarefa(s) não concluida(s)")));
    }
    // Cleared so that the checks below count their messages from 0 again.
    dialogos.mensagens.clear();

    TF_Rel_Usuario_Arquivar janela(u'S', QStringLiteral("Simples"));
    janela.show();
    // Here the test plays the part of the calling window: it hands over the ticked fields, with
    // their places 0 to 2, and the filter before a report is added. These are what gets saved.
    janela.Lista_Campos = {{QStringLiteral("D001"), 0, false, TTipoCampoLista::Cadastro},
                           {QStringLiteral("D016"), 1, true, TTipoCampoLista::Cadastro},
                           {QStringLiteral("D019"), 2, false, TTipoCampoLista::Cadastro}};
    janela.Filtro = QStringLiteral("A.D001 = 'IPTU'");
    janela.LinhaApres = QStringLiteral("Módulo igual a IPTU");
    EXPECT_EQ(janela.dxDBGrid1->rowCount(), 0);
    // The caller may create reports, thanks to the keys given in SetUp, and no report is open yet.
    ASSERT_TRUE(janela.VBB_Incluir->isEnabled());
    janela.VBB_Incluir->click();
    // Adding moves the inner pages to the one where the report is typed.
    EXPECT_EQ(janela.PageControl1->currentIndex(), 1);
    janela.edtNome->setText(QStringLiteral("Por módulo"));
    // A page change while the report is typed.
    janela.PageControl0->setCurrentIndex(2);
    // The change to page 2 is undone while a report is being typed; otherwise the order of the
    // items could be edited for a report not yet saved.
    EXPECT_EQ(janela.PageControl0->currentIndex(), 0);
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens.at(0).titulo, QStringLiteral("Erro"));
    EXPECT_EQ(dialogos.mensagens.at(0).texto, QStringLiteral("Primeiramente grave ou cancele as alterações para continuar"));
    Capturar(janela, QStringLiteral("F_Rel_Usuario_Arquivar_Novo"));
    janela.VBB_Gravar->click();
    // Saving ends the insertion, and the cycle is back to browsing; the page change refused above
    // is now allowed.
    EXPECT_TRUE(janela.Ciclo().Navegando());
    ASSERT_EQ(janela.dxDBGrid1->rowCount(), 1);
    // The number is kept for the count of items further down.
    const int relatorio = janela.Atual()->Referencial;
    // The quotes are doubled for SQL; the stored filter is A.D001 = 'IPTU' with single ones. TIPO
    // is the GER entry of table 99.
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from UVE_RELATORIO_RAPIDO where TIPO_RELATORIO = 'S' and "
                                    "FILTRO = 'A.D001 = ''IPTU''' and TIPO = 'GER'")),
              1);

    // The order: D016 one place earlier.
    janela.PageControl0->setCurrentIndex(2);
    ASSERT_EQ(janela.dxDBGrid2->rowCount(), 3);
    // Row 1 is D016, as the items were handed over with the places 0, 1 and 2. Moved up, it
    // becomes row 0 and the selection goes with it; being first, it can go no further and the
    // button is disabled.
    janela.dxDBGrid2->setCurrentCell(1, 0);
    ASSERT_TRUE(janela.VSB_Anterior->isEnabled());
    janela.VSB_Anterior->click();
    EXPECT_EQ(janela.dxDBGrid2->item(0, 1)->text(), QStringLiteral("D016"));
    EXPECT_EQ(janela.dxDBGrid2->currentRow(), 0);
    EXPECT_FALSE(janela.VSB_Anterior->isEnabled());
    Capturar(janela, QStringLiteral("F_Rel_Usuario_Arquivar_Ordem"));
    janela.PageControl0->setCurrentIndex(0);

    // Deactivated, it closes the window without loading.
    janela.VBB_Editar->click();
    // Clearing this box makes the report inactive, which the loading below has to notice.
    janela.chkAtivo->setChecked(false);
    janela.VBB_Gravar->click();
    // Saving an edited report must leave its three items as they were, neither doubled nor
    // dropped.
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from UVE_RELATORIO_RAPIDO_ITENS where REF_RELATORIO = %1")
                         .arg(relatorio)),
              3);
    // The window closes as accepted, but Carregar stays false and Relatorio empty. A caller
    // therefore has to look at these two and not at the result alone. The attempt is audited all
    // the same.
    janela.VBB_Carregar->click();
    EXPECT_EQ(janela.result(), QDialog::Accepted);
    EXPECT_FALSE(janela.Carregar);
    EXPECT_FALSE(janela.Relatorio.has_value());
    EXPECT_EQ(Auditorias(QStringLiteral("Formulário: Simples || Carregou o Relatório Rápido Por módulo"),
                         QStringLiteral("KOLT_GERE_RELRA")),
              1);
    // Still the single message of the refused page change: loading the inactive report gives none.
    EXPECT_EQ(dialogos.mensagens.size(), 1);

    // Closing with a report typed asks first: "Cancelar" keeps it, "Não"
    // drops it and closes.
    TF_Rel_Usuario_Arquivar outra(u'S', QStringLiteral("Simples"));
    outra.show();
    outra.VBB_Incluir->click();
    outra.edtNome->setText(QStringLiteral("Rascunho"));
    // The answer has to be waiting before close(), which asks the question and acts on it before
    // it returns.
    dialogos.botoes.enqueue(IDialogos::mrCancelar);
    outra.close();
    EXPECT_TRUE(outra.isVisible());
    // After "Cancelar" the window is still open and still inserting, so the draft can be
    // continued.
    EXPECT_TRUE(outra.Ciclo().Inserindo());
    dialogos.botoes.enqueue(IDialogos::mrNao);
    outra.close();
    EXPECT_FALSE(outra.isVisible());
    // Each of the two closes asked once, and the count below shows that the dropped draft never
    // reached the table.
    EXPECT_EQ(dialogos.mensagensBotoes.size(), 2);
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from UVE_RELATORIO_RAPIDO where NOME = 'Rascunho'")), 0);
}


// ---- The advanced window

// The register field of that name in the advanced window's list.
static int LinhaCadastro(const TF_ZeqRelUsuario &janela, const QString &nome)
{
    // The comparison is exact and the first match wins; -1 means that the dictionary does not
    // offer the field.
    for (int i = 0; i < janela.Escolha().Cadastro.size(); ++i)
        if (janela.Escolha().Cadastro.at(i).Nome == nome)
            return i;
    return -1;
}

// The same search for the other lists (carnês, instalments), whose entries keep the name in Campo
// instead of Nome. Letter case counts here.
static int LinhaLista(const TListaCampos &lista, const QString &nome)
{
    for (int i = 0; i < lista.size(); ++i)
        if (lista.at(i).Campo == nome)
            return i;
    return -1;
}

// The report type: "Avançado" shows the four pages, "Simples" hides them
// and keeps their marks, and every switch clears the register's marks
// only; positions as in the simple window.
TEST_P(JanelasRelatorioRapido, AvancadoTipos)
{
    TDialogosTeste dialogos;
    TAreaTeste area;
    auto *janela = new TF_ZeqRelUsuario;
    area.Hospedar(janela);
    QTabWidget &paginas = *janela->RelatorioUsuarioPage;
    // The window opens in the simple type, so the carnê page starts hidden.
    EXPECT_FALSE(paginas.isTabVisible(paginas.indexOf(janela->TabCarnes)));
    // Button 1 of the group is "Avançado" and button 0 is "Simples".
    janela->rgTipoRelatorio->button(1)->click();
    EXPECT_EQ(janela->windowTitle(), QStringLiteral("Relatório do Usuário - Avançado"));
    for (QWidget *pagina : {janela->TabCarnes, janela->TabTributos, janela->TabContas, janela->TabParcelas})
        EXPECT_TRUE(paginas.isTabVisible(paginas.indexOf(pagina)));

    // Marks A, B, then unmark A and mark C: B takes 0, C 1.
    const int a = LinhaCadastro(*janela, QStringLiteral("D001"));
    const int b = LinhaCadastro(*janela, QStringLiteral("D009"));
    const int c = LinhaCadastro(*janela, QStringLiteral("D019"));
    ASSERT_GE(a, 0);
    // A takes 0 and B takes 1; unmarking A brings B down to 0, and C gets the free place 1.
    janela->MarcarLinha(janela->TabCampos, a, true);
    janela->MarcarLinha(janela->TabCampos, b, true);
    janela->MarcarLinha(janela->TabCampos, a, false);
    janela->MarcarLinha(janela->TabCampos, c, true);
    EXPECT_EQ(janela->Escolha().Cadastro.at(b).Posicao, 0);
    EXPECT_EQ(janela->Escolha().Cadastro.at(c).Posicao, 1);
    const int carne = LinhaLista(janela->Escolha().Carnes, QStringLiteral("REFERENCIAL"));
    janela->MarcarLinha(janela->TabCarnes, carne, true);
    // The places run on across the lists: with two register fields at 0 and 1, the first carnê
    // field gets 2 and not a 0 of its own.
    EXPECT_EQ(janela->Escolha().Carnes.at(carne).Posicao, 2);

    // Back to "Simples": the two register marks are cleared, so the carnê field that stood at 2
    // moves up to 0. Its own mark stays although its page is hidden.
    janela->rgTipoRelatorio->button(0)->click();
    for (QWidget *pagina : {janela->TabCarnes, janela->TabTributos, janela->TabContas, janela->TabParcelas})
        EXPECT_FALSE(paginas.isTabVisible(paginas.indexOf(pagina)));
    EXPECT_TRUE(janela->Escolha().Carnes.at(carne).Selecionar);
    EXPECT_EQ(janela->Escolha().Carnes.at(carne).Posicao, 0);   // the register's places given back
    for (const TCampoDicionario &campo : janela->Escolha().Cadastro)
        EXPECT_FALSE(campo.Selecionar);

    // Marks on carnê fields alone are refused on entering the report.
    paginas.setCurrentWidget(janela->TabRelatorio);
    EXPECT_NE(paginas.currentWidget(), janela->TabRelatorio);
    ASSERT_EQ(dialogos.mensagens.size(), 1);
    EXPECT_EQ(dialogos.mensagens.at(0).titulo, QStringLiteral("Atenção!!!"));
    EXPECT_EQ(dialogos.mensagens.at(0).texto,
              QStringLiteral("Selecione ao menos um Campo do Cadastro ou Campo Adicional para efetuar o relatório!"));
    // The refusal comes before the composer is opened, so no filter was asked for.
    EXPECT_EQ(FFiltros, 0);
    Capturar(*janela, QStringLiteral("F_ZeqRelUsuario_Campos"));
}

// Entering the report: a cancelled filter leaves it empty with print and
// export disabled; applied, the rows come, print and export (xlsx).
TEST_P(JanelasRelatorioRapido, AvancadoRelatorio)
{
    TDialogosTeste dialogos;
    TAreaTeste area;
    auto *janela = new TF_ZeqRelUsuario;
    area.Hospedar(janela);
    janela->rgTipoRelatorio->button(1)->click();
    // Three marks from two lists, so the exported sheet later has its captions in A1, B1 and C1.
    janela->MarcarLinha(janela->TabCampos, LinhaCadastro(*janela, QStringLiteral("D001")), true);
    janela->MarcarLinha(janela->TabCampos, LinhaCadastro(*janela, QStringLiteral("D009")), true);
    janela->MarcarLinha(janela->TabCarnes, LinhaLista(janela->Escolha().Carnes, QStringLiteral("DESCSTATUSCARNE")),
                        true);
    QTabWidget &paginas = *janela->RelatorioUsuarioPage;
    // Queued before the page is entered, since entering opens the composer. The page itself stays
    // open after the cancellation.
    Cancelar();
    paginas.setCurrentWidget(janela->TabRelatorio);
    EXPECT_EQ(paginas.currentWidget(), janela->TabRelatorio);
    EXPECT_FALSE(janela->Resultado().Ativo());
    EXPECT_FALSE(janela->VBB_Imprimir->isEnabled());
    EXPECT_FALSE(janela->BT_Exportar->isEnabled());

    AplicarModulo(QStringLiteral("IPTU"));
    janela->VBB_Filtro->click();
    // If the query failed, the last message given to the user is printed with the failure.
    ASSERT_TRUE(janela->Resultado().Ativo()) << (dialogos.mensagens.isEmpty() ? QString() : dialogos.mensagens.last().texto).toStdString();
    // Every listed debt is of the module the condition names.
    ASSERT_GT(janela->Resultado().Quantidade(), 0);
    for (int l = 0; l < janela->Resultado().Quantidade(); ++l) {
        // Valor() reads the current row, so the result has to be moved to row l first. Blanks
        // around the stored module are trimmed before comparing.
        janela->Resultado().IrPara(l);
        EXPECT_EQ(janela->Resultado().Valor(QStringLiteral("D001")).toString().trimmed(), QStringLiteral("IPTU"));
    }
    EXPECT_TRUE(janela->VBB_Imprimir->isEnabled());
    // The grid names the column in mixed case, whereas the mark above was looked up in capitals.
    const int status = janela->grdDados->IndiceColuna(QStringLiteral("DescStatusCarne"));
    ASSERT_GE(status, 0);
    EXPECT_EQ(janela->Resultado().headerData(status, Qt::Horizontal).toString(),
              QStringLiteral("Descrição da Situação do Carnê"));

    // The title is typed before the print, because the page header is expected to end with it.
    janela->edtTitulo->setText(QStringLiteral("Dívidas do IPTU"));
    const QList<TImpressaoGrade> impressas = Imprimir(*janela->VBB_Imprimir);
    ASSERT_EQ(impressas.size(), 1);
    // This window prints upright, while the simple one prints landscape.
    EXPECT_FALSE(impressas.first().Paisagem);
    EXPECT_TRUE(impressas.first().Cabecalho.Centro.endsWith(QStringLiteral("Dívidas do IPTU")));
    GerarPDFImpressaoGrade(impressas.first(), QDir(PastaImagensTeste()).filePath(QStringLiteral("F_ZeqRelUsuario.pdf")));

    QTemporaryDir pasta;
    const QString arquivo = pasta.filePath(QStringLiteral("Avancado.xlsx"));
    // Gives the file's path without asking, and the next line keeps the finished workbook from
    // being opened.
    TFabrica<IEscolhaArquivoExportacao>::RegistrarChamada([&](QWidget *, TTipoGrade, const QString &) { return arquivo; });
    TFabrica<IAberturaArquivo>::RegistrarChamada([](const QString &) { return true; });
    janela->BT_Exportar->click();
    QFile planilha(arquivo);
    ASSERT_TRUE(planilha.open(QIODevice::ReadOnly));
    const QMap<QString, TCelulaLida> celulas = LerPlanilha(planilha.readAll());
    QStringList titulos;
    // The caption is looked for in any of the three columns, so the check does not depend on their
    // order.
    for (const QString &celula : {QStringLiteral("A1"), QStringLiteral("B1"), QStringLiteral("C1")})
        titulos.append(celulas.value(celula).Conteudo);
    EXPECT_TRUE(titulos.contains(QStringLiteral("Descrição da Situação do Carnê"))) << titulos.join(u'|').toStdString();
    Capturar(*janela, QStringLiteral("F_ZeqRelUsuario_Relatorio"));
}

// Stored from the advanced window and loaded back: register, carnê and
// instalment marks, tributes, and the condition.
TEST_P(JanelasRelatorioRapido, AvancadoArquivarECarregar)
{
    TDialogosTeste dialogos;
    TAreaTeste area;
    auto *janela = new TF_ZeqRelUsuario;
    area.Hospedar(janela);
    janela->rgTipoRelatorio->button(1)->click();
    janela->MarcarLinha(janela->TabCampos, LinhaCadastro(*janela, QStringLiteral("D019")), true);
    const int parcela = LinhaLista(janela->Escolha().Parcelas, QStringLiteral("PARCELA"));
    const int carne = LinhaLista(janela->Escolha().Carnes, QStringLiteral("TRIBUTO"));
    janela->MarcarLinha(janela->TabParcelas, parcela, true);
    janela->MarcarLinha(janela->TabCarnes, carne, true);
    // The tributes come from the database and may be missing. Their mark is made and checked only
    // when there is at least one.
    const bool temTributo = !janela->Escolha().Tributos.isEmpty();
    if (temTributo)
        janela->MarcarLinha(janela->TabTributos, 0, true);

    // Arranged before the click that opens the window: adds a report, names it, saves it and
    // closes.
    QuandoAbrir<TF_Rel_Usuario_Arquivar>([](TF_Rel_Usuario_Arquivar *arquivo) {
        arquivo->VBB_Incluir->click();
        arquivo->edtNome->setText(QStringLiteral("Avançado"));
        arquivo->VBB_Gravar->click();
        arquivo->VBB_Fechar->click();
    });
    janela->VBB_Arquivo->click();
    // The advanced window stores its reports with the type A, while the simple one's are stored
    // with S.
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from UVE_RELATORIO_RAPIDO where TIPO_RELATORIO = 'A'")), 1);

    // Cleared, then loaded: the instalment item comes back too.
    janela->MarcarLinha(janela->TabParcelas, parcela, false);
    janela->MarcarLinha(janela->TabCarnes, carne, false);
    // An extra mark that is not in the stored report; loading must take it away again.
    janela->MarcarLinha(janela->TabCampos, LinhaCadastro(*janela, QStringLiteral("D001")), true);
    QuandoAbrir<TF_Rel_Usuario_Arquivar>([](TF_Rel_Usuario_Arquivar *arquivo) { arquivo->VBB_Carregar->click(); });
    janela->VBB_Arquivo->click();
    // Fetched after the loading, so the checks read the choice as the stored report left it.
    const TEscolhaRelatorioAvancado &e = janela->Escolha();
    EXPECT_TRUE(e.Cadastro.at(LinhaCadastro(*janela, QStringLiteral("D019"))).Selecionar);
    EXPECT_FALSE(e.Cadastro.at(LinhaCadastro(*janela, QStringLiteral("D001"))).Selecionar);
    EXPECT_TRUE(e.Parcelas.at(parcela).Selecionar);
    EXPECT_TRUE(e.Carnes.at(carne).Selecionar);
    // The three places are sorted before comparing. What must hold is that register, carnê and
    // instalment share 0, 1 and 2 without a gap or a repeat, whichever comes first.
    QList<int> posicoes{e.Cadastro.at(LinhaCadastro(*janela, QStringLiteral("D019"))).Posicao,
                        e.Carnes.at(carne).Posicao, e.Parcelas.at(parcela).Posicao};
    std::sort(posicoes.begin(), posicoes.end());
    EXPECT_EQ(posicoes, (QList<int>{0, 1, 2}));
    if (temTributo)
        EXPECT_TRUE(e.Tributos.at(0).Selecionar);
    EXPECT_TRUE(dialogos.mensagens.isEmpty())
        << (dialogos.mensagens.isEmpty() ? QString() : dialogos.mensagens.last().texto).toStdString();
}

// A complementary table as main table hides the complementary pages;
// "Tabela Principal" shows them again.
TEST_P(JanelasRelatorioRapido, AvancadoTabelaComplementar)
{
    // The table and its entries have to exist before the window is built, because its page is
    // looked for as soon as the window is hosted.
    Banco().Executar(QStringLiteral("create table DIC_VISTORIA (REFERENCIAL integer, REF_ORIGEM integer, ATIVO integer, "
                                    "DT_ALTERACAO timestamp, ID_USUARIO integer, C001 varchar(20))"));
    // The register holds the name as VISTORIA, while the table and the dictionary entries use
    // DIC_VISTORIA. Its number, 7, is what AlterarDicionario receives below, and TABELA_PAI ties
    // it to the debts.
    Banco().Executar(QStringLiteral("insert into UVE_DICIONARIO_CADASTROS (REFERENCIAL, TABELA, DESCRICAO, TABELA_PAI) "
                                    "values (7, 'VISTORIA', 'Vistoria', 'KOLT_LDIVIDA')"));
    // The one field of the complementary table. With 7 as main table the register's list must
    // shrink to just this entry.
    Banco().Executar(QStringLiteral("insert into UVE_DICIONARIO_DADOS (TABELA, NOME_CAMPO, DESCRICAO_CAMPO, TIPO, "
                                    "TIPO_DADO, APRESENTACAO) values ('DIC_VISTORIA', 'C001', 'Vistoriador', 'C', 0, 1)"));
    TDialogosTeste dialogos;
    TAreaTeste area;
    auto *janela = new TF_ZeqRelUsuario;
    area.Hospedar(janela);
    QTabWidget &paginas = *janela->RelatorioUsuarioPage;
    // The page is made at run time and has no member of its own, so it is found by its object
    // name: "tab" followed by the table's name.
    QWidget *vistoria = janela->findChild<QWidget *>(QStringLiteral("tabDIC_VISTORIA"));
    ASSERT_NE(vistoria, nullptr);
    EXPECT_TRUE(paginas.isTabVisible(paginas.indexOf(vistoria)));
    EXPECT_TRUE(janela->btnOpcoes->isVisible());
    // The report page must remain the last one, even with pages added for complementary tables.
    EXPECT_EQ(paginas.indexOf(janela->TabRelatorio), paginas.count() - 1);

    // With the complementary table as the main one, its own page and the additional fields' page
    // are hidden, and the register's list is read again from its dictionary.
    janela->AlterarDicionario(7);
    EXPECT_FALSE(paginas.isTabVisible(paginas.indexOf(vistoria)));
    EXPECT_FALSE(paginas.isTabVisible(paginas.indexOf(janela->tbCamposAdicionais)));
    ASSERT_EQ(janela->Escolha().Cadastro.size(), 1);
    EXPECT_EQ(janela->Escolha().Cadastro.first().Nome, QStringLiteral("C001"));
    // The number 0 goes back to the debts' register: both pages return, and the list has again the
    // four fields written in SetUp.
    janela->AlterarDicionario(0);
    EXPECT_TRUE(paginas.isTabVisible(paginas.indexOf(vistoria)));
    EXPECT_TRUE(paginas.isTabVisible(paginas.indexOf(janela->tbCamposAdicionais)));
    EXPECT_EQ(janela->Escolha().Cadastro.size(), 4);
    EXPECT_TRUE(dialogos.mensagens.isEmpty());
}

// Runs every test of this fixture, simple, maintenance and advanced, once for each server returned
// by ServidoresDeTeste().
INSTANTIATE_TEST_SUITE_P(Servidores, JanelasRelatorioRapido, testing::ValuesIn(ServidoresDeTeste()),
                         NomeServidorTeste);

} // namespace tstJanelasRelatorioRapido
