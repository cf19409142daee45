/*
 * Runs a panel of one record's documents: it lists them, fetches the bytes of the current one when
 * asked, and adds, changes or deletes rows of UVE_DOCUMENTO_DIGITALIZADO. Abrir sets the record,
 * the rights and the audit text and loads the list; the other actions count on that. Novo and
 * Editar fill FEdicao, the window's input goes into it, and Salvar has the cycle call Gravar and
 * then the Gravado step, which reloads the list on the saved row. Rights are checked here through
 * Conferir, not by the cycle.
 */
#include "DocumentosFrame.h"

#include "Auditoria.h"
#include "Banco.h"
#include "BancoSQL.h"
#include "DocumentosOcorrencia.h"
#include "Excecoes.h"
#include "Info.h"

#include <QFileInfo>
#include <QStringList>

TVisualizacaoDocumento VisualizacaoDocumento(const QString &extensao)
{
    // Goes by the extension alone; the bytes are not looked at. Texts, office files and drawings
    // have no preview and give Nenhuma.
    const TArquivosSuportados tipo = TipoArquivoSuportado(extensao);
    if (tipo == TArquivosSuportados::PDF)
        return TVisualizacaoDocumento::Pdf;
    if (EhImagem(tipo))
        return TVisualizacaoDocumento::Imagem;
    return TVisualizacaoDocumento::Nenhuma;
}

QString ExtensaoArquivoDocumento(const QString &caminho)
{
    const QString sufixo = QFileInfo(caminho).suffix();
    if (sufixo.isEmpty())
        return QString();
    // At most four characters are kept, the dot included, so ".pdf" passes whole. A name without a
    // suffix gives an empty text, not a lone dot.
    return (QStringLiteral(".") + sufixo).left(4);
}

QString RecusaDocumentos(TAcaoDocumento acao, bool gerencia, bool pesquisa)
{
    // The manage right covers everything; the query right alone is enough to view and export. An
    // empty text means the action is allowed, and so does a value not named in the switch.
    switch (acao) {
    case TAcaoDocumento::Novo:
    case TAcaoDocumento::Editar:
    case TAcaoDocumento::Excluir:
        return gerencia ? QString() : QStringLiteral("O usuário não possui acesso de Gerenciar Documentos!");
    case TAcaoDocumento::Visualizar:
    case TAcaoDocumento::Exportar:
        return gerencia || pesquisa ? QString()
                                    : QStringLiteral("O usuário não possui acesso de Pesquisar Documentos!");
    }
    return QString();
}

QString CamposObrigatoriosDocumento(const QString &descricao, bool temArquivo)
{
    // Collects all the missing fields before answering. With both missing, the list under the
    // message reads "Descrição do Documento," and then "Arquivo" on the next line.
    QStringList faltam;
    if (descricao.trimmed().isEmpty())
        faltam << QStringLiteral("Descrição do Documento");
    if (!temArquivo)
        faltam << QStringLiteral("Arquivo");
    if (faltam.isEmpty())
        return QString();
    return QStringLiteral("Não foi possível salvar o Documento, pois os campos abaixo são obrigatórios:\n\n")
           + faltam.join(QStringLiteral(",\n"));
}

// The rights and the row to edit are the panel's own checks (with their
// messages), asked before the cycle's actions.
TDocumentosFrame::TDocumentosFrame()
{
    // Fixed values that keep the cycle from refusing on its own account.
    FCiclo.DefinirGerencia(true);
    FCiclo.DefinirListaVazia(false);
    // The operation is ignored: Gravar tells a new document from a changed one by FEdicao.Id.
    FCiclo.Passos.Gravar = [this](TOperacao) { Gravar(); };
    // Drops the edit and reloads on FIdGravado, so the document just saved stays current instead
    // of the first one.
    FCiclo.Passos.Gravado = [this] {
        FEdicao = {};
        Recarregar(FIdGravado);
    };
}

void TDocumentosFrame::Abrir(const QString &formulario, const QString &tabela, qint64 registro, bool gerencia,
                             bool pesquisa, const QString &auditar)
{
    FAuditoriaForm = QStringLiteral("Formulário: ") + formulario + QStringLiteral(" || ");
    FAuditoriaCampo = auditar.isEmpty() ? QString() : QStringLiteral(" | ") + auditar;
    FTabela = tabela;
    FRegistro = registro;
    FGerencia = gerencia;
    FPesquisa = pesquisa;
    // Ends an edit left from the previous record through the cycle itself, not through this
    // class's Cancelar, so no audit line is written. Recarregar comes last because it reads the
    // table and record set above.
    FCiclo.Cancelar();
    FEdicao = {};
    Recarregar();
}

void TDocumentosFrame::Recarregar(qint64 manterId)
{
    FLista = DocumentosDoRegistro(Info.Modulo, FTabela, int(FRegistro));
    // The kept bytes are forgotten on each reload: after a change the same id may hold another
    // file, and comparing ids alone would not show it.
    FIdConteudo = 0;
    FConteudo.clear();
    FLinha = FLista.isEmpty() ? -1 : 0;
    // With ids 5, 8 and 9 and manterId 8, the current row becomes 1. An id that is not in the list
    // leaves the first row current.
    for (int i = 0; i < FLista.size(); ++i) {
        if (FLista.at(i).Id == manterId)
            FLinha = i;
    }
}

void TDocumentosFrame::Posicionar(int linha)
{
    // The row stays put during an edit, so the document shown remains the one being changed. A row
    // out of range is ignored, not moved to the nearest end.
    if (FCiclo.EmEdicao() || linha < 0 || linha >= FLista.size())
        return;
    FLinha = linha;
}

const TDocumentoDigitalizado &TDocumentosFrame::Documento() const
{
    // Needs a current row: FLinha is -1 for an empty list, which is no valid index. Callers check
    // TemDocumento first.
    return FLista.at(FLinha);
}

QByteArray TDocumentosFrame::Conteudo()
{
    if (!TemDocumento())
        return QByteArray();
    Conferir(TAcaoDocumento::Visualizar);
    // The bytes are read once per document and kept until another one is asked for or the list is
    // reloaded. The id is set after the read, so a read that throws does not mark old bytes as
    // belonging to this document.
    if (FIdConteudo != Documento().Id) {
        FConteudo = DocumentosDigitalizados().Conteudo(Documento().Id);
        FIdConteudo = Documento().Id;
    }
    return FConteudo;
}

QString TDocumentosFrame::RecusaVisualizacao() const
{
    return RecusaDocumentos(TAcaoDocumento::Visualizar, FGerencia, FPesquisa);
}

void TDocumentosFrame::Conferir(TAcaoDocumento acao) const
{
    const QString recusa = RecusaDocumentos(acao, FGerencia, FPesquisa);
    if (!recusa.isEmpty())
        throw EKoltErro(recusa);
}

void TDocumentosFrame::Auditar(const QString &texto)
{
    TAuditoria auditor;
    auditor.Auditar(FAuditoriaForm + texto + FAuditoriaCampo);
}

void TDocumentosFrame::Novo()
{
    Conferir(TAcaoDocumento::Novo);
    Auditar(QStringLiteral("Incluir novo Documento Digitalizado"));
    // An empty edit has no document id, and Gravar and Cancelar take an Id of 0 to mean a new
    // document.
    FEdicao = {};
    FCiclo.Novo();
}

void TDocumentosFrame::Editar()
{
    Conferir(TAcaoDocumento::Editar);
    if (!TemDocumento())
        throw EKoltErro(QStringLiteral("Não há documentos a serem editados!"));
    const TDocumentoDigitalizado documento = Documento();
    // Put together in a local value because Conteudo may throw; FEdicao changes only once
    // everything has been read.
    TDocumentoEmEdicao edicao;
    edicao.Id = documento.Id;
    edicao.Descricao = documento.Descricao;
    edicao.Extensao = documento.Extensao;
    edicao.Conteudo = Conteudo();
    // A document stored without bytes counts as having no file, so it cannot be saved until the
    // clerk picks one.
    edicao.TemArquivo = !edicao.Conteudo.isEmpty();
    Auditar(QStringLiteral("Editar o Documento Digitalizado ") + documento.Descricao);
    FEdicao = edicao;
    FCiclo.Editar();
}

void TDocumentosFrame::DefinirDescricao(const QString &descricao)
{
    // Kept as typed; Gravar checks it and trims it when saving.
    FEdicao.Descricao = descricao;
}

void TDocumentosFrame::CarregarArquivo(const QString &caminho)
{
    // Read into a local first, so a file that cannot be read leaves the edit as it was. The
    // description is not filled from the file's name here.
    const QByteArray conteudo = LerArquivoAnexo(caminho);
    FEdicao.Conteudo = conteudo;
    FEdicao.Extensao = ExtensaoArquivoDocumento(caminho);
    FEdicao.TemArquivo = true;
    FEdicao.Pasta = QFileInfo(caminho).absolutePath();
}

void TDocumentosFrame::Salvar()
{
    FCiclo.Salvar();
}

void TDocumentosFrame::Gravar()
{
    // Checked before the transaction opens. FEdicao is not touched by the refusal, so what was
    // entered is still there for another try.
    const QString faltam = CamposObrigatoriosDocumento(FEdicao.Descricao, FEdicao.TemArquivo);
    if (!faltam.isEmpty())
        throw EKoltErro(faltam);

    const QString descricao = FEdicao.Descricao.trimmed();
    qint64 id = FEdicao.Id;
    TTransacao transacao(AliasPadrao);
    // A new document is stored with its module, table and record. The update below leaves those
    // three alone, so a change cannot move a document to another record.
    if (id == 0) {
        Auditar(QStringLiteral("Gravou o novo Documento Digitalizado ") + descricao);
        id = qrySalvarDocumento(descricao, FEdicao.Conteudo, Info.Modulo, FTabela, int(FRegistro), FEdicao.Extensao);
    } else {
        Auditar(QStringLiteral("Gravou as alterações do Documento Digitalizado ") + descricao);
        TConsulta altera(AliasPadrao);
        altera.Preparar(QStringLiteral("UPDATE UVE_DOCUMENTO_DIGITALIZADO SET\n"
                                       "  DS_DOCUMENTO = :DS_DOCUMENTO,\n"
                                       "  DOCUMENTO = :DOCUMENTO,\n"
                                       "  EXTENSAO = :EXTENSAO\n"
                                       "WHERE ID_DOCUMENTO = :ID_DOCUMENTO"));
        altera.Vincular(QStringLiteral("DS_DOCUMENTO"), descricao);
        altera.Vincular(QStringLiteral("DOCUMENTO"), FEdicao.Conteudo);
        altera.Vincular(QStringLiteral("EXTENSAO"), FEdicao.Extensao);
        altera.Vincular(QStringLiteral("ID_DOCUMENTO"), id);
        altera.ExecutarUmaLinha();
    }
    // FIdGravado is set only after the confirmation and is then read by the Gravado step. An
    // exception before this point leaves it at its earlier value.
    transacao.Confirmar();
    FIdGravado = id;
}

void TDocumentosFrame::Cancelar()
{
    // Without an edit in progress nothing happens, so no cancellation is audited that did not take
    // place.
    if (!FCiclo.EmEdicao())
        return;
    // Audited before the edit is cleared, since the line needs its Id and description.
    if (FEdicao.Id == 0)
        Auditar(QStringLiteral("Cancelou a inclusão do novo Documento Digitalizado"));
    else
        Auditar(QStringLiteral("Cancelou as alterações do Documento Digitalizado ") + FEdicao.Descricao.trimmed());
    FCiclo.Cancelar();
    FEdicao = {};
}

void TDocumentosFrame::ConferirExclusao() const
{
    Conferir(TAcaoDocumento::Excluir);
    if (!TemDocumento())
        throw EKoltErro(QStringLiteral("Não há documentos a serem excluídos!"));
}

void TDocumentosFrame::Excluir()
{
    // The right and the row are checked again here, so the deletion does not depend on the caller
    // having done it.
    ConferirExclusao();
    const TDocumentoDigitalizado documento = Documento();
    // The delete and its audit line come before one confirmation; if either throws, the list is
    // not reloaded.
    TTransacao transacao(AliasPadrao);
    ExcluirDocumento(documento.Id);
    Auditar(QStringLiteral("Excluiu o Documento Digitalizado ") + documento.Descricao);
    transacao.Confirmar();
    Recarregar();
}

void TDocumentosFrame::ConferirConsulta(TAcaoDocumento acao) const
{
    Conferir(acao);
}

void TDocumentosFrame::AuditarVisualizacao()
{
    // Needs a current document, as does AuditarExportacao; neither checks for one or for the
    // rights.
    Auditar(QStringLiteral("Visualizou o Documento Digitalizado ") + Documento().Descricao);
}

void TDocumentosFrame::AuditarExportacao()
{
    Auditar(QStringLiteral("Exportou o Documento Digitalizado ") + Documento().Descricao);
}
