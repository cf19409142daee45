/*
 * Runs layouts through export, import and copying against a test database and checks what is
 * stored, logged and written to disk. The tests build a small layout; where its file is imported,
 * the stored layout is first deleted or renamed so that the file does not meet its own source. Bad
 * records come back as a list of errors in the result, while an unreadable kind of file or a
 * failing database row is thrown as EKoltErro. The bad-record cases edit by fixed column, so they
 * depend on the exact record widths.
 */
#include "ArquivosHostis.h"
#include "CenarioRemessa.h"

#include "TrocaRemessa.h"
#include "FuncoesArquivos.h"
#include "Win1252.h"

// The layout exchange file, its import checks and log, and the copies of
// layouts and steps.

class TrocaRemessa : public TesteRemessa
{
protected:
    // A fresh object for each call, so nothing carries over from an export to an import. The first
    // argument turns up in the audit text, as in 'Formulário: Arquivo Remessa || ...'.
    TTrocaRemessa Troca() const { return TTrocaRemessa(QStringLiteral("Arquivo Remessa"), QStringLiteral("KOLT_GERE_REMES")); }

    // LayoutSimples with a parameter.
    int LayoutComParametro()
    {
        const int layout = LayoutSimples();
        // PARAMETRO 'S' makes this row a parameter, the fifth item beside the four of
        // LayoutSimples. REFERENCIAL is fixed at 90, so a second call in one test would repeat the
        // key.
        ExecutarSQL(AliasPadrao,
                    QStringLiteral("insert into UVE_ARQUIVO_REMESSA_ITENS (REFERENCIAL, CODIGO_ARQUIVO, CODIGO_ITEM, PASSO, "
                                   "RESULTA, EXPRESSAO, PARAMETRO, DESCRICAO, DECIMAIS, TIPO, ORDEM) "
                                   "values (90, :ARQ, 'PT0001', 10, 'T_MINIMO', '', 'S', 'Valor mínimo', 2, 2, 0)"),
                    {{QStringLiteral("ARQ"), layout}});
        return layout;
    }
    QString Caminho(const QString &nome) const { return QDir(FPasta.path()).filePath(nome); }
    // Writes the records as a file (Windows-1252, CR LF).
    QString Arquivo(const QStringList &registros, const QString &nome = QStringLiteral("layout.lar"))
    {
        QFile f(Caminho(nome));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        for (const QString &r : registros)
            f.write(ParaWin1252(r + QStringLiteral("\r\n")));
        // The name is copied out before the destructor closes and flushes f, so the caller gets
        // the path of a complete file.
        return f.fileName();
    }
    static QString ComSequencia(QString registro, int sequencia)
    {
        // Offset 330 is column 331, and the number is padded with zeros: sequence 4 becomes
        // 0000000004. The record keeps its length, so the other columns stay in place.
        return registro.replace(330, 10, QStringLiteral("%1").arg(sequencia, 10, 10, QLatin1Char('0')));
    }
    // The items without their keys, to compare two layouts' lines.
    static QStringList Linhas(int layout)
    {
        QStringList linhas;
        for (const TItemRemessa &i : TCadastroRemessa::TodosItens(layout))
            linhas.append(QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9")
                              .arg(i.CodigoItem)
                              .arg(i.Passo)
                              .arg(i.Resulta, i.Expressao, i.Parametro ? QStringLiteral("S") : QStringLiteral("N"),
                                   i.Descricao)
                              .arg(i.Decimais)
                              .arg(i.Tipo)
                              .arg(i.Ordem));
        return linhas;
    }
    int Layouts() { return Contar(QStringLiteral("select count(*) from UVE_ARQUIVO_REMESSA")); }

    // Removed with the fixture after each test. The import puts its log in here too, beside the
    // file it reads.
    QTemporaryDir FPasta;
};

// Export writes the fixture byte for byte; importing it gives a new layout
// with the same lines under a new number, logged without errors; a second
// import is refused and stores nothing.
TEST_P(TrocaRemessa, ExportaEImporta)
{
    const int layout = LayoutComParametro();
    const QString arquivo = Caminho(QStringLiteral("layout.lar"));
    Troca().Exportar(layout, arquivo);
    EXPECT_EQ(rm_Ler(arquivo), rm_Fixture("layout_remessa.lar"));
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from UVE_AUDITORIA where OCORRENCIA = 'Formulário: Arquivo Remessa || "
                                    "Exportou o arquivo remessa BANCO TESTE'")),
              1);

    // The file still names BANCO TESTE, so the stored layout gives up that name before the import.
    // The second import below finds layout 2 holding it and is refused.
    ExecutarSQL(AliasPadrao, QStringLiteral("update UVE_ARQUIVO_REMESSA set NOME_CONVENIO = 'OUTRO'"), {});
    const TResultadoImportacaoRemessa r = Troca().Importar(arquivo);
    EXPECT_TRUE(r.Erros.isEmpty()) << r.Erros.join(u'\n').toStdString();
    ASSERT_EQ(r.Layout, 2);
    EXPECT_EQ(TCadastroRemessa::Layout(2).Nome, QStringLiteral("BANCO TESTE"));
    EXPECT_TRUE(TCadastroRemessa::Layout(2).NSA.isNull());
    EXPECT_EQ(Linhas(2), Linhas(layout));
    // The log takes the imported file's folder and base name, and is written for an import without
    // errors too.
    EXPECT_EQ(r.ArquivoLog, Caminho(QStringLiteral("layout.Log")));
    const QStringList log = DeWin1252(rm_Ler(r.ArquivoLog)).split(QStringLiteral("\r\n"));
    ASSERT_GE(log.size(), 4);
    EXPECT_EQ(log.at(1), QStringLiteral("Arquivo: layout.Log"));
    EXPECT_TRUE(log.at(3).startsWith(QStringLiteral("Nenhum erro encontrado - Importado: ")));

    const TResultadoImportacaoRemessa outra = Troca().Importar(arquivo);
    EXPECT_FALSE(outra.Importado());
    EXPECT_EQ(outra.Erros, QStringList{QStringLiteral("0000000001  Já existe esse arquivo remessa cadastrado.")});
    EXPECT_EQ(Layouts(), 2);
}

// The import's checks, each on the exported file changed: the errors
// listed with their record's sequence, and nothing stored.
TEST_P(TrocaRemessa, ErrosDaImportacao)
{
    const int layout = LayoutComParametro();
    // Taken while the layout still exists. The tables are then emptied so that no case meets the
    // stored layout as a duplicate, and a later count of 0 proves that nothing was imported.
    const QStringList original = RegistrosTrocaRemessa(layout);
    ExecutarSQL(AliasPadrao, QStringLiteral("delete from UVE_ARQUIVO_REMESSA_ITENS"), {});
    ExecutarSQL(AliasPadrao, QStringLiteral("delete from UVE_ARQUIVO_REMESSA"), {});
    // The cases index by this shape: 0 is the layout, 1 to 5 the items, 6 the trailer. Index n is
    // reported as sequence n + 1.
    ASSERT_EQ(original.size(), 7);   // layout, five items, trailer

    // mudar gets its own copy of the records, so one case cannot spoil the next. An empty erros
    // stands for exactly one error on record 4, whose text is not compared.
    struct Caso {
        const char *nome;
        std::function<QStringList(QStringList)> mudar;
        QStringList erros;
    } casos[] = {
        {"passo duplicado",
         [](QStringList r) {
             r.insert(3, r.at(2));
             // Renumbers the records, and the next step raises the trailer's count from 5 to 6, so
             // that the repeated step is the only thing wrong and neither order nor count adds an
             // error.
             for (int i = 0; i < r.size(); ++i)
                 r[i] = ComSequencia(r.at(i), i + 1);
             r[r.size() - 1].replace(1, 10, QStringLiteral("0000000006"));
             return r;
         },
         {QStringLiteral("0000000004  Registro duplicado.")}},
        {"rodapé que não confere",
         [](QStringList r) {
             r.last().replace(1, 10, QStringLiteral("0000000006"));
             return r;
         },
         {QStringLiteral("0000000007  O nº de itens cadastrados não confere com o nº relacionado.")}},
        {"identificador inválido para a lista",
         [](QStringList r) {
             r[5].replace(0, 1, QStringLiteral("4"));
             // A count of 9 matches nothing in the file, yet only the identifier error is
             // expected: the count mismatch must not be reported on top of it.
             r.last().replace(1, 10, QStringLiteral("0000000009"));
             return r;
         },
         {QStringLiteral("0000000006  O identificador é inválido.")}},
        {"parâmetro inválido",
         [](QStringList r) {
             r[2].replace(237, 1, QStringLiteral("X"));
             return r;
         },
         {QStringLiteral("0000000003  Valor do campo \"Parametro\" inválido. Utilize (S)im ou (N)ão. Posição 238 a 238")}},
        {"número com letra",
         [](QStringList r) {
             // Offset 62 is position 63, inside the field; the error names the whole field and not
             // the single character.
             r[0].replace(62, 1, QStringLiteral("A"));
             return r;
         },
         {QStringLiteral("0000000001  Estrutura inválida. Posição 060 a 069 deve conter somente números.")}},
        {"fora de ordem",
         [](QStringList r) {
             // The swapped records keep their numbers, so 5 now comes before 4. The pair gives one
             // error, not two.
             r.swapItemsAt(3, 4);
             return r;
         },
         {QStringLiteral("0000000004  O arquivo está desordenado.")}},
        {"sem o registro do layout",
         [](QStringList r) {
             // An error with no record to point to has twelve blanks where the ten digits and two
             // spaces would stand.
             r.removeFirst();
             return r;
         },
         {QStringLiteral("            O arquivo não tem o registro do layout (tipo 1).")}},
        {"sem trailer",
         [](QStringList r) {
             r.removeLast();
             return r;
         },
         {QStringLiteral("            O arquivo não tem o trailer (tipo 9); o arquivo está incompleto.")}},
        {"passo que não compila",
         [](QStringList r) {
             // The expression fills offsets 37 to 236, just before the parameter flag at 237.
             // Padding to 200 keeps the flag and the sequence where they were, so the expression
             // alone is at fault.
             r[3].replace(37, 200, QStringLiteral("NAO_EXISTE + 1").leftJustified(200, u' '));
             return r;
         },
         {}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const TResultadoImportacaoRemessa r = Troca().Importar(Arquivo(c.mudar(original)));
        EXPECT_FALSE(r.Importado());
        if (c.erros.isEmpty()) {
            ASSERT_EQ(r.Erros.size(), 1);
            EXPECT_TRUE(r.Erros.at(0).startsWith(QStringLiteral("0000000004  "))) << r.Erros.at(0).toStdString();
        } else {
            EXPECT_EQ(r.Erros, c.erros);
        }
        EXPECT_EQ(Layouts(), 0);
        const QStringList log = DeWin1252(rm_Ler(r.ArquivoLog)).split(QStringLiteral("\r\n"));
        ASSERT_GE(log.size(), 6);
        EXPECT_EQ(log.at(0), QStringLiteral("Arquivo de Ocorrências - Importação do LayOut do Arquivo Remessa"));
        // Both heading lines are 114 wide: 12 up to the description, then 17 letters and spaces
        // plus 85 blanks, against 10 dashes, 2 blanks and 102 dashes.
        EXPECT_EQ(log.at(3), QStringLiteral("Seq.        Descrição do Erro") + QString(85, u' '));
        EXPECT_EQ(log.at(4), QString(10, u'-') + QStringLiteral("  ") + QString(102, u'-'));
    }
}

// The lines end in CR LF, LF or CR alike; an empty file, one of line
// breaks alone, and what is not a plain file within the limit are refused
// at once, and nothing is stored.
TEST_P(TrocaRemessa, FinsDeLinhaEArquivosHostis)
{
    const TVigia vigia(QStringLiteral("a importação de layouts hostis"));
    const int layout = LayoutComParametro();
    const QStringList registros = RegistrosTrocaRemessa(layout);
    ExecutarSQL(AliasPadrao, QStringLiteral("delete from UVE_ARQUIVO_REMESSA_ITENS"), {});
    ExecutarSQL(AliasPadrao, QStringLiteral("delete from UVE_ARQUIVO_REMESSA"), {});
    for (const char *fim : {"\n", "\r"}) {
        SCOPED_TRACE(fim[0] == '\n' ? "LF" : "CR");
        const QString arquivo = Caminho(QStringLiteral("fins.lar"));
        // join puts breaks only between records, so the last one ends without any and must still
        // be read.
        GravarArquivoInteiro(arquivo, ParaWin1252(registros.join(QLatin1String(fim))));
        const TResultadoImportacaoRemessa r = Troca().Importar(arquivo);
        EXPECT_TRUE(r.Importado()) << r.Erros.join(u'\n').toStdString();
        EXPECT_EQ(Linhas(r.Layout).size(), 5);
        // Otherwise the layout from the LF pass would make the CR pass fail as a duplicate.
        ExecutarSQL(AliasPadrao, QStringLiteral("delete from UVE_ARQUIVO_REMESSA_ITENS"), {});
        ExecutarSQL(AliasPadrao, QStringLiteral("delete from UVE_ARQUIVO_REMESSA"), {});
    }

    QList<TArquivoHostil> hostis = ArquivosHostis(FPasta.path(), TTrocaRemessa::TamanhoMaximoArquivo);
    // Zero bytes and a file of blank lines must give the same message, since neither holds a
    // record.
    for (const auto &[nome, bytes] : {std::pair("vazio", QByteArray()), std::pair("só CR", QByteArray("\r\r\n"))}) {
        const QString caminho = Caminho(QString::fromUtf8(nome) + QStringLiteral(".lar"));
        GravarArquivoInteiro(caminho, bytes);
        hostis.append({nome, caminho, QStringLiteral("está vazio.")});
    }
    for (const TArquivoHostil &hostil : hostis) {
        SCOPED_TRACE(hostil.Nome);
        try {
            // These files are refused by exception, not through the result's Erros as bad records
            // are. ADD_FAILURE does not stop the test, so the remaining files are still tried.
            Troca().Importar(hostil.Caminho);
            ADD_FAILURE() << "accepted";
        } catch (const EKoltErro &erro) {
            EXPECT_TRUE(erro.Mensagem().contains(hostil.Mensagem)) << erro.Mensagem().toStdString();
        }
        EXPECT_EQ(Layouts(), 0);
    }
}

// A failure on the last item row undoes the whole import.
TEST_P(TrocaRemessa, FalhaNaUltimaLinhaNaoDeixaLayout)
{
    const int layout = LayoutComParametro();
    // Marked before the records are taken, so that the exported line itself carries T_FALHA.
    ExecutarSQL(AliasPadrao,
                QStringLiteral("update UVE_ARQUIVO_REMESSA_ITENS set RESULTA = 'T_FALHA' where CODIGO_ITEM = 'PT0001'"), {});
    const QString arquivo = Arquivo(RegistrosTrocaRemessa(layout));
    ExecutarSQL(AliasPadrao, QStringLiteral("delete from UVE_ARQUIVO_REMESSA_ITENS"), {});
    ExecutarSQL(AliasPadrao, QStringLiteral("delete from UVE_ARQUIVO_REMESSA"), {});
    // Added only once the items are deleted, because the marked row would break the constraint.
    // The import's own checks accept T_FALHA, so the failure comes from the database after other
    // rows have gone in.
    Banco().Executar(QStringLiteral("alter table UVE_ARQUIVO_REMESSA_ITENS add constraint CK_REMESSA_FALHA "
                                    "check (RESULTA <> 'T_FALHA')"));
    EXPECT_THROW(Troca().Importar(arquivo), EKoltErro);
    EXPECT_EQ(Layouts(), 0);
    EXPECT_EQ(Contar(QStringLiteral("select count(*) from UVE_ARQUIVO_REMESSA_ITENS")), 0);
}

// A layout's copy takes "(Cópia)", new keys for every item and no sequence;
// a step's copy the line's largest step + 5; a parameter's the name given.
TEST_P(TrocaRemessa, Copias)
{
    const int layout = LayoutComParametro();
    // NSA gets a value so that the null in the copy shows it was cleared, not merely absent from
    // the source.
    ExecutarSQL(AliasPadrao, QStringLiteral("update UVE_ARQUIVO_REMESSA set NOME_CONVENIO = 'Cobrança', NSA = 7"), {});
    const int copia = Troca().CopiarLayout(layout);
    EXPECT_EQ(copia, 2);
    EXPECT_EQ(TCadastroRemessa::Layout(copia).Nome, QStringLiteral("Cobrança (Cópia)"));
    EXPECT_TRUE(TCadastroRemessa::Layout(copia).NSA.isNull());
    EXPECT_EQ(Linhas(copia), Linhas(layout));
    // Five items in the source and five in the copy: ten distinct keys mean that none was reused.
    EXPECT_EQ(Contar(QStringLiteral("select count(distinct REFERENCIAL) from UVE_ARQUIVO_REMESSA_ITENS")), 10);

    const TItemRemessa passo = TCadastroRemessa::Itens(layout, QStringLiteral("DT0001")).at(0);
    const TItemRemessa passoCopiado = Troca().CopiarItem(passo);
    // The largest step of DT0001 is 10, so the copy gets 10 + 5 = 15. It joins the two steps
    // already there, which makes three.
    EXPECT_EQ(passoCopiado.Passo, 15);
    EXPECT_EQ(passoCopiado.Resulta, passo.Resulta);
    EXPECT_EQ(TCadastroRemessa::Itens(layout, QStringLiteral("DT0001")).size(), 3);

    const TItemRemessa parametro = TCadastroRemessa::Parametros(layout).at(0);
    const TItemRemessa parametroCopiado = Troca().CopiarItem(parametro, QStringLiteral("T_MAXIMO"));
    // A parameter's copy keeps the step, unlike a plain step's copy; the new name and key tell the
    // two apart.
    EXPECT_EQ(parametroCopiado.Passo, parametro.Passo);
    EXPECT_EQ(parametroCopiado.Resulta, QStringLiteral("T_MAXIMO"));
    EXPECT_NE(parametroCopiado.Referencial, parametro.Referencial);
}

INSTANTIATE_TEST_SUITE_P(Servidores, TrocaRemessa, testing::ValuesIn(ServidoresDeTeste()), NomeServidorTeste);
