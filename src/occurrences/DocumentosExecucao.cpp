/*
 * Holds a record's digitised documents in memory, bytes included, and runs changes to them through
 * an edit cycle that writes UVE_DOCUMENTO_DIGITALIZADO. FrameOn comes first: it fixes the record,
 * the rights and the audit text, rebuilds the cycle and loads the list. The actions that add,
 * change or remove check the clerk's rights, then hand over to FCiclo, whose steps, set in
 * MontarCiclo, do the clearing, loading, writing and deleting. Edited values wait in FDescricao,
 * FDocEdicao, FExtensao and FArquivoCarregado until Salvar lets Gravar store them. After a save or
 * a removal the list is read again and the first row becomes current.
 */
#include "DocumentosExecucao.h"

#include "Auditoria.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "Dialeto.h"
#include "DocumentosDigitalizados.h"
#include "Excecoes.h"
#include "FuncoesArquivos.h"
#include "Info.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>

namespace {

// The documents of a record: its own (origin 1), its debts' when the record
// is an execution (origin 2, pasted in place of {DIVIDAS}), and those of its
// occurrences (origin 3, dated by the occurrence). Each part gives the
// extension with one dot and the description trimmed; the outer select joins
// them for the card.
const char *const docexec_SQLLista =
    "SELECT ID_DOCUMENTO, ID_ORIGEM,\n"
    "  CAST(DS_DOCUMENTO || EXTENSAO AS VARCHAR(70)) AS DS_DOCUMENTO,\n"
    "  TP_ORIGEM,\n"
    "  CAST(TP_ORIGEM || ' ' || COALESCE(DS_ORIGEM, '') AS VARCHAR(60)) AS DS_ORIGEM,\n"
    "  DOCUMENTO, EXTENSAO\n"
    "FROM (\n"
    "  SELECT DC.ID_DOCUMENTO, 1 AS ID_ORIGEM, CAST('Cadastro' AS VARCHAR(40)) AS TP_ORIGEM,\n"
    "    CAST(NULL AS VARCHAR(20)) AS DS_ORIGEM, CAST(NULL AS TIMESTAMP) AS DATA,\n"
    "    TRIM(DC.DS_DOCUMENTO) AS DS_DOCUMENTO, DC.DOCUMENTO,\n"
    "    CAST('.' || REPLACE(DC.EXTENSAO, '.', '') AS VARCHAR(10)) AS EXTENSAO\n"
    "  FROM UVE_DOCUMENTO_DIGITALIZADO DC\n"
    "  WHERE DC.ID_DOCUMENTO > 0\n"
    "  AND DC.MODULO = :MODULO\n"
    "  AND UPPER(DC.TABELA) = :TABELA\n"
    "  AND DC.ID_REG_TABELA = :ID_CADASTRO\n"
    "{DIVIDAS}"
    "  UNION ALL\n"
    "  SELECT DC.ID_DOCUMENTO, 3 AS ID_ORIGEM, CAST('Ocorrência (Cadastro)' AS VARCHAR(40)) AS TP_ORIGEM,\n"
    "    CAST(O.PROCESSO AS VARCHAR(20)) AS DS_ORIGEM, O.DATA AS DATA,\n"
    "    TRIM(DC.DS_DOCUMENTO) AS DS_DOCUMENTO, DC.DOCUMENTO,\n"
    "    CAST('.' || REPLACE(DC.EXTENSAO, '.', '') AS VARCHAR(10)) AS EXTENSAO\n"
    "  FROM\n"
    "    UVE_OCORRENCIAS O\n"
    "  LEFT JOIN UVE_DOCUMENTO_DIGITALIZADO DC ON (DC.ID_REG_TABELA = O.REFERENCIAL AND DC.MODULO = :MODULO\n"
    "    AND UPPER(DC.TABELA) = 'UVE_OCORRENCIAS')\n"
    "  WHERE DC.ID_DOCUMENTO > 0\n"
    "  AND O.REFERENCIAL > 0\n"
    "  AND O.REF_ORIGEM = :ID_CADASTRO\n"
    "  AND SUBSTRING(O.TIPO FROM 1 FOR 2) = SUBSTRING(CAST(:MODULO AS VARCHAR(10)) FROM 1 FOR 2)\n"
    ") DOCS\n"
    "ORDER BY ID_ORIGEM, DATA DESC, ID_DOCUMENTO DESC";

// The documents of an execution's debts: only for the owner table
// KOLT_EXECUCAO.
const char *const docexec_SQLDividas =
    "  UNION ALL\n"
    "  SELECT DC.ID_DOCUMENTO, 2 AS ID_ORIGEM, CAST('Dívida ' || DC.ID_REG_TABELA AS VARCHAR(40)) AS TP_ORIGEM,\n"
    "    CAST(NULL AS VARCHAR(20)) AS DS_ORIGEM, CAST(NULL AS TIMESTAMP) AS DATA,\n"
    "    TRIM(DC.DS_DOCUMENTO) AS DS_DOCUMENTO, DC.DOCUMENTO,\n"
    "    CAST('.' || REPLACE(DC.EXTENSAO, '.', '') AS VARCHAR(10)) AS EXTENSAO\n"
    "  FROM UVE_DOCUMENTO_DIGITALIZADO DC\n"
    "  WHERE DC.ID_DOCUMENTO > 0\n"
    "  AND DC.MODULO = 'KOLT'\n"
    "  AND UPPER(DC.TABELA) = 'KOLT_LDIVIDA'\n"
    "  AND DC.ID_REG_TABELA IN (SELECT D000 FROM KOLT_LDIVIDA WHERE ID_EXECUCAO = :ID_CADASTRO)\n";

// One statement serves both adding and changing, because the match is on ID_DOCUMENTO: a known id
// rewrites its row, a null one matches none and inserts. The $$...$$ form is no plain SQL and has
// to pass through PadronizaSQLFirebirdPostgres before it runs.
const char *const docexec_SQLGravar =
    "$$UPDATE_OR_INSERT(INTO UVE_DOCUMENTO_DIGITALIZADO (ID_DOCUMENTO, DS_DOCUMENTO, DOCUMENTO, MODULO, TABELA, "
    "ID_REG_TABELA, EXTENSAO)\n"
    "VALUES (:ID_DOCUMENTO, :DS_DOCUMENTO, :DOCUMENTO, :MODULO, :TABELA, :ID_REG_TABELA, :EXTENSAO)\n"
    "MATCHING (ID_DOCUMENTO))$$";

const char *const docexec_SQLApagar =
    "DELETE FROM UVE_DOCUMENTO_DIGITALIZADO\n"
    "WHERE ID_DOCUMENTO = :ID_DOCUMENTO";

// Positions of the statements inside scrDocumento, counted from 0. They must follow the order of
// its AdicionarComando calls: swapping those calls alone would make a save run the delete.
constexpr int docexec_ComandoGravar = 0;
constexpr int docexec_ComandoApagar = 1;

} // namespace

QString TextoStatusDocumentos(int atual, int total)
{
    // An empty list has no current row to count, so it gets its own text.
    if (total <= 0)
        return QStringLiteral("  Sem documentos  ");
    // Each number takes at least two places, which keeps the text the same width up to 99
    // documents; from 100 on it grows.
    return QString::asprintf("  Documento %2d de %2d  ", atual, total);
}

bool CaractereProibidoDescricao(QChar c)
{
    return QStringLiteral("\\/:*?\"<>|").contains(c);
}

bool DescricaoPermitida(const QString &descricao)
{
    // An empty description passes here, since there is no character to refuse.
    // ConferirDocumentoParaSalvar is what catches it.
    for (const QChar c : descricao) {
        if (CaractereProibidoDescricao(c))
            return false;
    }
    return true;
}

QString DescricaoSemExtensao(const QString &nome, const QString &extensao)
{
    QString descricao = nome;
    // An empty extension would be found at position 0, so it is treated as not found. For
    // "Contrato.pdf" and ".pdf" the position is 8 and four characters go, leaving "Contrato".
    const qsizetype posicao = extensao.isEmpty() ? -1 : descricao.indexOf(extensao, 0, Qt::CaseInsensitive);
    if (posicao >= 0)
        descricao.remove(posicao, extensao.size());
    return descricao;
}

QString ExtensaoParaGravar(const QString &extensao)
{
    // The size counts the dot: ".pdf" is four characters and stays, while ".jpeg" is five and
    // becomes "jpeg". The listing SQL strips any dots and puts one in front, so both come back
    // dotted.
    if (extensao.size() <= 4)
        return extensao;
    // The column holds four characters: the dot gives way first.
    return extensao.mid(1, 4);
}

QStringList ConferirDocumentoParaSalvar(const QString &descricao, bool arquivoCarregado)
{
    QStringList mensagens;
    // Blanks alone count as no description. Both checks run, so the clerk sees every problem at
    // once.
    if (descricao.trimmed().isEmpty())
        mensagens.append(QStringLiteral("A descrição do documento é obrigatória!"));
    if (!arquivoCarregado)
        mensagens.append(QStringLiteral("Não há documento carregado!"));
    return mensagens;
}

QStringList FiltroDocumentosAdicionar()
{
    return {
        QStringLiteral("JPEG (*.jpg)|*.jpg;*.jpeg"),
        QStringLiteral("Bitmap (*.bmp)|*.bmp"),
        QStringLiteral("Arquivo PNG (*.png)|*.png"),
        QStringLiteral("PDF (*.pdf)|*.pdf"),
        QStringLiteral("AutoCAD (*.dwg)|*.dwg"),
    };
}

QString FiltroDialogoQt(const QStringList &linhas)
{
    // "JPEG (*.jpg)|*.jpg;*.jpeg" becomes "JPEG (*.jpg *.jpeg)".
    QStringList filtros;
    // Takes each line apart at the bar. The name is cut at " (", which drops the masks written for
    // the eye, and the masks after the bar are used instead, with blanks in place of semicolons as
    // Qt expects.
    for (const QString &linha : linhas) {
        const QString nome = linha.section(QLatin1Char('|'), 0, 0).section(QStringLiteral(" ("), 0, 0);
        QString mascaras = linha.section(QLatin1Char('|'), 1);
        mascaras.replace(QLatin1Char(';'), QLatin1Char(' '));
        filtros.append(QStringLiteral("%1 (%2)").arg(nome, mascaras));
    }
    // Qt separates the filters of a file dialog with two semicolons.
    return filtros.join(QStringLiteral(";;"));
}

QList<TDocumentoListado> ListarDocumentosRegistro(const QString &modulo, const QString &tabela, qint64 id)
{
    QString sql = QString::fromUtf8(docexec_SQLLista);
    // The debts part goes in before the statement is prepared. It uses no parameter but
    // ID_CADASTRO, so the three values bound below serve both forms of the SQL. The comparison is
    // case-sensitive: the debts are listed only when tabela arrives as KOLT_EXECUCAO in capitals.
    sql.replace(QStringLiteral("{DIVIDAS}"), tabela == QLatin1String("KOLT_EXECUCAO")
                                                 ? QString::fromUtf8(docexec_SQLDividas)
                                                 : QString());
    TConsulta consulta(AliasPadrao);
    consulta.Preparar(sql);
    consulta.Vincular(QStringLiteral("MODULO"), modulo);
    // The SQL compares with UPPER(DC.TABELA), so the value has to be in capitals too or no row
    // would match.
    consulta.Vincular(QStringLiteral("TABELA"), tabela.toUpper());
    consulta.Vincular(QStringLiteral("ID_CADASTRO"), id);
    consulta.Executar();

    QList<TDocumentoListado> documentos;
    // The bytes of every document are read with the list. Editing, exporting and opening later use
    // this copy and make no further query, at the price of holding all of them in memory.
    while (consulta.Proximo()) {
        TDocumentoListado documento;
        documento.Id = consulta.Valor(QStringLiteral("ID_DOCUMENTO")).toLongLong();
        documento.IdOrigem = consulta.Valor(QStringLiteral("ID_ORIGEM")).toInt();
        documento.Descricao = consulta.Valor(QStringLiteral("DS_DOCUMENTO")).toString();
        documento.TpOrigem = consulta.Valor(QStringLiteral("TP_ORIGEM")).toString();
        documento.DsOrigem = consulta.Valor(QStringLiteral("DS_ORIGEM")).toString();
        documento.Documento = consulta.Valor(QStringLiteral("DOCUMENTO")).toByteArray();
        documento.Extensao = consulta.Valor(QStringLiteral("EXTENSAO")).toString();
        documentos.append(documento);
    }
    return documentos;
}

TScriptComandos scrDocumento()
{
    const TDialeto dialeto = TDialeto::DaConexao(AliasPadrao);
    TScriptComandos script(AliasPadrao);
    // The order of these two calls gives the statements the numbers that docexec_ComandoGravar and
    // docexec_ComandoApagar stand for.
    script.AdicionarComando(QStringLiteral("GravarDocumento"),
                            PadronizaSQLFirebirdPostgres(QString::fromUtf8(docexec_SQLGravar), dialeto));
    script.AdicionarComando(QStringLiteral("ApagarDocumento"),
                            PadronizaSQLFirebirdPostgres(QString::fromUtf8(docexec_SQLApagar), dialeto));
    return script;
}

// ---- TDocumentosExecucao

TDocumentosExecucao::TDocumentosExecucao()
{
    // Gives the cycle its rules and steps before any record is opened. Until FrameOn runs, both
    // rights are false and the list is empty.
    MontarCiclo();
}

void TDocumentosExecucao::MontarCiclo()
{
    // A fresh cycle drops an edit in progress along with the rights and the empty-list state told
    // to the old one. FrameOn therefore has to give those again after calling this.
    FCiclo = TCicloCadastro();
    using S = TSituacaoCadastro;
    // Shared by changing and removing. The row is looked up when the rule is asked, so moving to a
    // debt's document turns both actions off with no need to rebuild the cycle.
    const TRegraAcao proprio = [this](const S &s) {
        return s.Navegando() && s.Gerencia && !s.ListaVazia && DocumentoProprio();
    };
    FCiclo.DefinirAcao(TAcaoCadastro::Editar, proprio);
    FCiclo.DefinirAcao(TAcaoCadastro::Excluir, proprio);
    // The query right is read from this object, because the rule takes only the manage right and
    // the empty-list state from the situation it is given.
    FCiclo.DefinirAcao(AcaoExportar, [this](const S &s) { return (s.Gerencia || FPesquisa) && !s.ListaVazia; });
    FCiclo.DefinirAcao(AcaoAbrir, [](const S &s) { return s.Gerencia && !s.ListaVazia; });

    TCicloCadastro::TPassos &passos = FCiclo.Passos;
    // Adding starts with all four edit values empty. FExtensao and FDescricao are cleared here
    // because LimparEdicao leaves them alone.
    passos.Inserir = [this] {
        FDescricao.clear();
        Auditar(QStringLiteral("Adicionar novo Documento Digitalizado"));
        FDocEdicao.clear();
        FExtensao.clear();
        FArquivoCarregado = false;
    };
    // Changing starts from the stored values. The stored bytes count as a loaded file, so a clerk
    // who only corrects the description can save without picking the file again; the same bytes
    // are then written back.
    passos.Editar = [this] {
        const TDocumentoListado &documento = DocumentoAtual();
        FDescricao = DescricaoSemExtensao(documento.Descricao, documento.Extensao);
        Auditar(QStringLiteral("Editar o Documento Digitalizado ") + FDescricao);
        FDocEdicao = documento.Documento;
        FExtensao = documento.Extensao;
        FArquivoCarregado = true;
    };
    passos.Gravar = [this](TOperacao operacao) { Gravar(operacao == opInserir); };
    // The audit lines come before LimparEdicao and depend on the cycle still reporting an insert
    // while this step runs.
    passos.Cancelar = [this] {
        if (FCiclo.Inserindo())
            Auditar(QStringLiteral("Cancelou a inclusão do novo Documento Digitalizado"));
        else
            Auditar(QStringLiteral("Cancelou as alterações do Documento Digitalizado ") + FDescricao);
        LimparEdicao();
    };
    passos.Excluir = [this] {
        const TDocumentoListado documento = DocumentoAtual();
        TScriptComandos script = scrDocumento();
        script.DefinirParametro(QStringLiteral("ID_DOCUMENTO"), documento.Id);
        {
            // The inner block ends the transaction before the callback and the reload run, so
            // neither works inside it. If the delete or the audit throws, Confirmar is not reached
            // and the list stays as it was.
            TTransacao transacao(AliasPadrao);
            script.ExecutarComando(docexec_ComandoApagar);
            Auditar(QStringLiteral("Removeu  Documento Digitalizado ") + documento.Descricao);
            transacao.Confirmar();
        }
        // The callback runs before the reload, so it still finds the removed document in the list.
        // After an addition the order is the other way round: Salvar reloads first.
        if (OnRemover)
            OnRemover();
        Atualizar();
    };
}

void TDocumentosExecucao::FrameOn(const QString &tabela, qint64 idOrigem, bool gerencia, bool pesquisa,
                                  const QString &auditar, const QString &moduloOrigem, const QString &formulario)
{
    FTabela = tabela;
    FIdOrigem = idOrigem;
    FGerencia = gerencia;
    FPesquisa = pesquisa;
    // The module decides which stored documents the list shows; a caller that names none gets
    // those of the running one.
    FModulo = moduloOrigem.isEmpty() ? Info.Modulo : moduloOrigem;
    // Text put around each audit line by Auditar: with formulario "Processos" and auditar
    // "Processo 5", a line reads "Formulário: Processos || ... | Processo 5". An empty auditar
    // leaves no trailing bar.
    AuditoriaForm = QStringLiteral("Formulário: ") + formulario + QStringLiteral(" || ");
    AuditoriaCampo = auditar.isEmpty() ? QString() : QStringLiteral(" | ") + auditar;
    // Another record: whatever was being edited is dropped unsaved.
    MontarCiclo();
    // Has to follow MontarCiclo, which replaces the cycle and would lose the right given to it.
    // Atualizar then tells the new cycle whether the list is empty.
    FCiclo.DefinirGerencia(gerencia);
    LimparEdicao();
    Atualizar();
}

void TDocumentosExecucao::Atualizar()
{
    // Replaces the whole list, so references and pointers given out by Documento and
    // DocumentoAtual before this call are no longer valid.
    FDocumentos = ListarDocumentosRegistro(FModulo, FTabela, FIdOrigem);
    FAtual = FDocumentos.isEmpty() ? -1 : 0;
    FCiclo.DefinirListaVazia(FDocumentos.isEmpty());
}

void TDocumentosExecucao::IrPara(int indice)
{
    if (FDocumentos.isEmpty())
        return;
    // An index out of range goes to the nearest end: with three documents, 7 gives 2 and -4 gives
    // 0. The empty list is turned away above because its upper bound would be -1, below the lower
    // one.
    FAtual = qBound(0, indice, int(FDocumentos.size()) - 1);
}

const TDocumentoListado *TDocumentosExecucao::Documento() const
{
    // Gives null when there is no current row. The pointer leads into FDocumentos and lasts until
    // the next Atualizar.
    return FAtual >= 0 && FAtual < FDocumentos.size() ? &FDocumentos.at(FAtual) : nullptr;
}

// The form for callers that cannot go on without a document: it throws where Documento gives null.
const TDocumentoListado &TDocumentosExecucao::DocumentoAtual() const
{
    const TDocumentoListado *documento = Documento();
    if (!documento)
        throw EKoltErro(QStringLiteral("Não há documentos."));
    return *documento;
}

// A debt's or an occurrence's document belongs to its own owner: it is
// changed there, not from here.
bool TDocumentosExecucao::DocumentoProprio() const
{
    const TDocumentoListado *documento = Documento();
    return documento && documento->Proprio();
}

QString TDocumentosExecucao::RecusaVisualizacao() const
{
    return FGerencia || FPesquisa
               ? QString()
               : QStringLiteral("O usuário não possui acesso para abrir Documentos Digitalizados!");
}

QString TDocumentosExecucao::Status() const
{
    // FAtual counts from 0 and the text from 1. An empty list gives 0 of 0, which becomes the text
    // for no documents.
    return TextoStatusDocumentos(FAtual + 1, FDocumentos.size());
}

void TDocumentosExecucao::Auditar(const QString &texto) const
{
    AuditarNoPrograma(AuditoriaForm + texto + AuditoriaCampo);
}

bool TDocumentosExecucao::DefinirDescricao(const QString &descricao)
{
    // The whole text is checked before it is cut, so a forbidden character beyond the sixtieth
    // also refuses it. A longer permitted text is cut to 60 characters and still gives true.
    if (!DescricaoPermitida(descricao))
        return false;
    FDescricao = descricao.left(60);
    return true;
}

void TDocumentosExecucao::LimparEdicao()
{
    // Lets go of the file's bytes, which may be large. The description and the extension stay
    // until the next edit overwrites them.
    FDocEdicao.clear();
    FArquivoCarregado = false;
}

void TDocumentosExecucao::Adicionar()
{
    if (!FGerencia)
        throw EKoltErro(QStringLiteral("O usuário não possui acesso de Gerenciar Documentos!"));
    FCiclo.Novo();
}

void TDocumentosExecucao::Editar()
{
    if (!FGerencia)
        throw EKoltErro(QStringLiteral("O usuário não possui acesso de Gerenciar Documentos!"));
    // The right is checked first, then that a document exists, then its owner, so each refusal has
    // its own message. The cycle's rule for Editar asks for the same conditions.
    const TDocumentoListado &documento = DocumentoAtual();
    if (!documento.Proprio())
        throw EKoltErro(QStringLiteral("Este documento pertence a outro cadastro e não pode ser alterado aqui."));
    FCiclo.Editar();
}

void TDocumentosExecucao::CarregarArquivo(const QString &caminho)
{
    // Reading comes first: if it throws, the file, extension and description held until now are
    // untouched.
    FDocEdicao = LerArquivoDocumento(caminho);
    const QFileInfo info(caminho);
    // Only the part after the last dot counts: "planta.v2.dwg" gives ".dwg". A name without a dot
    // gives an empty extension.
    FExtensao = info.suffix().isEmpty() ? QString() : QStringLiteral(".") + info.suffix();
    FArquivoCarregado = true;
    if (FCiclo.Inserindo() && FDescricao.isEmpty()) {
        // A file name may hold what a description may not (":" on this
        // desktop): those characters are left out, as typing them is.
        QString descricao = DescricaoSemExtensao(info.fileName(), FExtensao);
        // "Ata 10:30.pdf" has lost its extension by now and becomes "Ata 1030". This path does not
        // go through DefinirDescricao, so the same limit of 60 is applied below.
        descricao.removeIf(CaractereProibidoDescricao);
        FDescricao = descricao.left(60);
    }
}

QStringList TDocumentosExecucao::Salvar()
{
    const QStringList mensagens = ConferirDocumentoParaSalvar(FDescricao, FArquivoCarregado);
    // What the clerk typed and picked stays, so the missing part can be
    // given and saved again.
    if (!mensagens.isEmpty())
        return mensagens;

    // Read before saving, because the cycle leaves the insert state when it saves and OnAdicionar
    // is meant for new documents only.
    const bool novo = FCiclo.Inserindo();
    // When the cycle does not save, the edit values are kept, the list is not read again and the
    // callback does not run.
    if (!FCiclo.Salvar())
        return {};
    LimparEdicao();
    Atualizar();
    if (novo && OnAdicionar)
        OnAdicionar();
    return {};
}

void TDocumentosExecucao::Gravar(bool novo)
{
    const qint64 id = novo ? 0 : DocumentoAtual().Id;
    const QString descricao = FDescricao.left(60);
    TScriptComandos script = scrDocumento();
    // A new document gets a typed null, not 0, so that the match on ID_DOCUMENTO finds no row and
    // a new one is inserted.
    script.DefinirParametro(QStringLiteral("ID_DOCUMENTO"), novo ? QVariant(QMetaType(QMetaType::Int)) : QVariant(id));
    script.DefinirParametro(QStringLiteral("DS_DOCUMENTO"), descricao);
    script.DefinirParametro(QStringLiteral("DOCUMENTO"), FDocEdicao);
    script.DefinirParametro(QStringLiteral("MODULO"), Info.Modulo);
    script.DefinirParametro(QStringLiteral("TABELA"), FTabela);
    script.DefinirParametro(QStringLiteral("ID_REG_TABELA"), FIdOrigem);
    script.DefinirParametro(QStringLiteral("EXTENSAO"), ExtensaoParaGravar(FExtensao));

    // Opened once all parameters are set, to cover just the write and its audit line. An exception
    // from either leaves before Confirmar. The line for a new document names its description, as
    // its id is not known here.
    TTransacao transacao(AliasPadrao);
    script.ExecutarComando(docexec_ComandoGravar);
    if (novo)
        Auditar(QStringLiteral("Gravou o novo Documento Digitalizado ") + descricao);
    else
        Auditar(QStringLiteral("Gravou as alterações do Documento Digitalizado de ID [%1]").arg(id));
    transacao.Confirmar();
}

void TDocumentosExecucao::Cancelar()
{
    // The audit line and the clearing are done by the cycle's Cancelar step.
    FCiclo.Cancelar();
}

void TDocumentosExecucao::Remover()
{
    if (!FGerencia)
        throw EKoltErro(QStringLiteral("O usuário não possui acesso de Gerenciar Documentos!"));
    const TDocumentoListado &documento = DocumentoAtual();
    if (!documento.Proprio())
        throw EKoltErro(QStringLiteral("Este documento pertence a outro cadastro e não pode ser removido aqui."));
    // The delete, its audit line, the callback and the reload are in the cycle's Excluir step.
    FCiclo.Excluir();
}

void TDocumentosExecucao::Exportar(const QString &caminho)
{
    if (!FGerencia && !FPesquisa)
        throw EKoltErro(QStringLiteral("O usuário não possui acesso para exportar Documentos Digitalizados!"));
    const TDocumentoListado &documento = DocumentoAtual();
    // The file is written before the audit line, so a failed write is not recorded as an export.
    // The bytes are those read with the list.
    GravarArquivoInteiro(caminho, documento.Documento);
    Auditar(QStringLiteral("Exportou o Documento Digitalizado ") + documento.Descricao);
}

QString TDocumentosExecucao::ArquivoParaAbrir()
{
    const QString recusa = RecusaVisualizacao();
    if (!recusa.isEmpty())
        throw EKoltErro(recusa);
    const TDocumentoListado &documento = DocumentoAtual();
    TDocumentoDigitalizado copia;
    copia.Id = documento.Id;
    // The list keeps the description with its extension, "Contrato.pdf", while
    // TDocumentoDigitalizado wants it without. Taking it off keeps the extension from being given
    // twice.
    copia.Descricao = DescricaoSemExtensao(documento.Descricao, documento.Extensao);
    copia.Extensao = documento.Extensao;
    return GravarDocumentoTemporario(copia, documento.Documento);
}
