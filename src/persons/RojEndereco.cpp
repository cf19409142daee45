/*
 * Loads one address row for a person and a role, lets setters change it, and writes or deletes it.
 * The fields with prefix F hold the current values and the old ones what was read, and comparing
 * the two drives both the change memory and the detection of merged or separated roles. Save opens
 * a transaction in which SalvarEndereco locks and checks the stored row, records a merge, writes
 * the row and then records the changed fields. Failures come back as text, and a non-empty text
 * undoes the transaction.
 */
#include "RojEndereco.h"

#include "Banco.h"
#include "BancoSQL.h"
#include "Excecoes.h"
#include "FuncoesDatas.h"
#include "PessoasComum.h"

// Construction already reads the database. principal and entrega state the role wanted, which may
// differ from the flags of the row that is found.
TRojEndereco::TRojEndereco(int idPessoa, bool edicaoPessoa, int principal, int entrega)
    : FIDPessoa(idPessoa)
    , FEntrega(entrega)
    , FPrincipal(principal)
    , FEdicaoPessoa(edicaoPessoa)
{
    setAtributos();
}

void TRojEndereco::setAtributos()
{
    // The principal object (1/0) reads the row that is principal or not
    // for delivery, the delivery object (0/1) the one that is not principal
    // or is for delivery; the shared 1/1 row is found by both.
    FEdicao = false;
    if (FIDPessoa > 0 && FdmRojEndereco.startVwEndereco(FIDPessoa, FPrincipal, true, FEntrega)) {
        const auto campo = [this](const char *nome) {
            return FdmRojEndereco.getValueFieldEndereco(QString::fromLatin1(nome));
        };
        // A result whose ID_ENDERECO is null or 0 counts as no address, and the object then keeps
        // its defaults.
        FEdicao = PessoasInteiro(campo("ID_ENDERECO"), 0) > 0;
        if (FEdicao) {
            // Raw values, kept for ConferirGuardado; they have to be in the order of
            // ColunasEndereco, as the comparison goes by position.
            FCarregados = FdmRojEndereco.ValoresEndereco();
            oldIDEndereco = PessoasInteiro(campo("ID_ENDERECO"), 0);
            oldIDTPLogradouro = PessoasInteiro(campo("ID_TP_LOGRADOURO"), -1);
            oldIDMunicipio = PessoasInteiro(campo("ID_MUNICIPIO"), 0);
            oldPrincipal = PessoasInteiro(campo("PRINCIPAL"), 0);
            oldEntrega = PessoasInteiro(campo("ENTREGA"), 0);
            oldComplemento = PessoasTexto(campo("COMPLEMENTO"));
            oldNREndereco = PessoasTexto(campo("NR_ENDERECO"));
            oldBairro = PessoasTexto(campo("BAIRRO"));
            oldDSLogradouro = PessoasTexto(campo("DS_LOGRADOURO"));
            oldCEP = PessoasTexto(campo("CEP"));
            oldIDLogra = PessoasInteiro(campo("ID_LOGRA"), 0);
            oldTPEndEscolha = PessoasInteiro(campo("TP_END_ESCOLHA"), 0);
            // FPrincipal and FEntrega are left out of this copy on purpose of the role logic: they
            // keep the role asked for, while oldPrincipal and oldEntrega hold the stored one. A
            // delivery object that finds a shared row thus has 0/1 against 1/1.
            FIDTPLogradouro = oldIDTPLogradouro;
            FIDMunicipio = oldIDMunicipio;
            FComplemento = oldComplemento;
            FNREndereco = oldNREndereco;
            FBairro = oldBairro;
            FDSLogradouro = oldDSLogradouro;
            FCEP = oldCEP;
            FIDLogra = oldIDLogra;
            FTPEndEscolha = oldTPEndEscolha;
        }
    }
    // Worked out once, at load. Later calls of SetPrincipal or SetEntrega do not change it, so a
    // principal object keeps updating its own row when its role changes.
    FIDEndereco = getIdEndereco();
}

int TRojEndereco::getIdEndereco() const
{
    if (!FEdicao)
        return -1;
    // The shared row stays with the principal object; the delivery address
    // gets a row of its own.
    if (isOldPrincipalEntrega() && isSomenteEntrega())
        return -1;
    return oldIDEndereco;
}

bool TRojEndereco::isEnderecoSeparadoToPrincipalEntrega() const
{
    // True for a row loaded as 1/0 and now set to 1/1. An object that loaded nothing has old flags
    // 0/0, which isOldPrincipalEntrega counts as both roles, so a new address is not taken for a
    // merge.
    return !isOldPrincipalEntrega() && isPrincipalEntrega();
}

// The word depends on the loaded flags as well as the current ones. Now 1/0 and loaded 1/0 gives
// "Principal"; now 1/0 but loaded 1/1 (separated) gives "Entrega"; now 1/1 but loaded 1/0 (merged)
// gives "Entrega"; now 1/1 and loaded 1/1 gives "Principal/Entrega". A swap between the two single
// roles gives an empty word.
QString TRojEndereco::getDescPrincipalEntrega() const
{
    if (isSomentePrincipal()) {
        if (isOldSomentePrincipal())
            return QStringLiteral("Principal");
        return isOldSomenteEntrega() ? QString() : QStringLiteral("Entrega");
    }
    if (isSomenteEntrega())
        return isOldSomentePrincipal() ? QString() : QStringLiteral("Entrega");
    return isOldPrincipalEntrega() ? QStringLiteral("Principal/Entrega") : QStringLiteral("Entrega");
}

QString TRojEndereco::validate() const
{
    // Problems are collected rather than stopping at the first, so the clerk gets them in one
    // answer.
    QStringList itens;
    if (FPrincipal != 0 && FPrincipal != 1)
        itens << QStringLiteral("Endereço Principal");
    if (FEntrega != 0 && FEntrega != 1)
        itens << QStringLiteral("Endereço de Entrega");
    // Type 0 is accepted; -1 is what a null column or a new object holds.
    if (FIDTPLogradouro < 0)
        itens << QStringLiteral("Tipo do Logradouro");
    if (FIDMunicipio < 0)
        itens << QStringLiteral("Município");
    if (FDSLogradouro.trimmed().isEmpty())
        itens << QStringLiteral("Logradouro");
    if (FNREndereco.trimmed().isEmpty())
        itens << QStringLiteral("Número");
    if (FBairro.trimmed().isEmpty())
        itens << QStringLiteral("Bairro");
    else if (FBairro.trimmed().size() < 3)
        itens << QStringLiteral("Bairro deve ter no mínimo 3 caracteres");
    // The complement is optional; the minimum applies only once something other than blanks is
    // entered.
    if (!FComplemento.trimmed().isEmpty() && FComplemento.trimmed().size() < 3)
        itens << QStringLiteral("Complemento deve ter no mínimo 3 caracteres");
    // Only the length is tested: "12345678" passes, while "12345-678" has 9 characters and is
    // refused.
    if (FCEP.trimmed().size() != 8)
        itens << QStringLiteral("CEP deve ter 8 digitos");
    return PessoasJuntarItens(itens);
}

QString TRojEndereco::ConferirGuardado() const
{
    // A new address, or a delivery address being split from a shared row, has id -1 and so no row
    // of its own to lock.
    if (!FEdicao || FIDEndereco <= 0)
        return QString();
    return PessoasConferirGuardado(QStringLiteral("ROJ_ENDERECO"), TdmRojEndereco::ColunasEndereco(),
                                   QStringLiteral("ID_ENDERECO"), FIDEndereco, FCarregados);
}

QDateTime TRojEndereco::Momento() const
{
    // Without a given moment each call asks the server again, which is why the memory methods take
    // it once and use it for all their rows.
    return FMomento.isValid() ? FMomento : ServerNow();
}

QString TRojEndereco::Save()
{
    // One unit: a merge's update, the delete of the separate delivery row
    // and the memory stand or fall together. Inside the person's save it
    // is a nested unit of it.
    QString resposta;
    try {
        TTransacao transacao(AliasPadrao);
        resposta = SalvarEndereco();
        // An answered failure must be undone explicitly, because no exception signals it.
        if (resposta.isEmpty())
            transacao.Confirmar();
        else
            transacao.Desfazer();
    } catch (const EKoltErro &e) {
        resposta = e.Mensagem();
    }
    return resposta;
}

QString TRojEndereco::SalvarEndereco()
{
    // The lock comes before the first write and lasts until the transaction ends, so the row
    // cannot change between this check and the update.
    QString resposta = ConferirGuardado();
    if (!resposta.isEmpty())
        return resposta;
    // The merge memory compares with the delivery row before the save
    // deletes it.
    if (isEnderecoSeparadoToPrincipalEntrega())
        resposta = setMemoriaEntrega();
    if (!resposta.isEmpty())
        return resposta;

    TLinhaEndereco linha;
    linha.IDEndereco = FIDEndereco;
    linha.IDPessoa = FIDPessoa;
    linha.TPEndEscolha = FTPEndEscolha;
    linha.IDLogra = FIDLogra;
    linha.CEP = FCEP;
    linha.DSLogradouro = FDSLogradouro;
    linha.Bairro = FBairro;
    linha.NREndereco = FNREndereco;
    linha.Complemento = FComplemento;
    linha.Principal = FPrincipal;
    linha.Entrega = FEntrega;
    linha.IDMunicipio = FIDMunicipio;
    linha.IDTPLogradouro = FIDTPLogradouro;
    resposta = FdmRojEndereco.insUpdEndereco(linha);
    // Memory is written only after the row itself was accepted, and only for an address that was
    // loaded or one added to an existing person. The first addresses of a new person have no
    // earlier state to record.
    if (resposta.isEmpty() && (FEdicao || isNewEnderecoEdicaoPessoa()))
        resposta = setMemoria();
    return resposta;
}

QString TRojEndereco::setMemoria()
{
    const QString papel = getDescPrincipalEntrega();
    const QDateTime momento = Momento();
    QStringList falhas;
    // Equal texts write nothing. A failed insert is collected instead of thrown; the joined text
    // then makes Save undo the address too.
    const auto gravar = [&](const QString &campo, const QString &atual, const QString &anterior) {
        if (atual == anterior)
            return;
        // The campo texts end in a space so that the role follows: "Bairro " and "Principal" give
        // "Bairro Principal".
        const QString falha = FdmRojEndereco.dmRojPessoa().insMemoria(FIDPessoa, campo + papel, atual, anterior, momento);
        if (!falha.isEmpty())
            falhas << falha;
    };
    // Comparing ids first spares the description lookups when nothing changed; two ids with the
    // same description still write no row, as gravar compares the texts.
    if (FIDTPLogradouro != oldIDTPLogradouro)
        gravar(QStringLiteral("Tipo Logradouro "), FdmRojEndereco.getTPLogradouro(FIDTPLogradouro),
               FdmRojEndereco.getTPLogradouro(oldIDTPLogradouro));
    gravar(QStringLiteral("Logradouro "), FDSLogradouro, oldDSLogradouro);
    gravar(QStringLiteral("Número Endereço "), FNREndereco, oldNREndereco);
    gravar(QStringLiteral("Complemento "), FComplemento, oldComplemento);
    gravar(QStringLiteral("Bairro "), FBairro, oldBairro);
    if (FIDMunicipio != oldIDMunicipio)
        gravar(QStringLiteral("Municipio "), FdmRojEndereco.getDsMunicipio(FIDMunicipio),
               FdmRojEndereco.getDsMunicipio(oldIDMunicipio));
    gravar(QStringLiteral("CEP "), FCEP, oldCEP);
    // The merge rows were written before the delivery row was deleted
    // (Save); compared now they would find no difference.
    if (FIDLogra != oldIDLogra)
        gravar(QStringLiteral("ID do Logradouro "), QString::number(FIDLogra), QString::number(oldIDLogra));
    if (FTPEndEscolha != oldTPEndEscolha)
        gravar(QStringLiteral("Tipo de Seleção de Endereço "), QString::number(FTPEndEscolha),
               QString::number(oldTPEndEscolha));
    return PessoasJuntarItens(falhas);
}

TEndEntrega TRojEndereco::getOldEndEntrega() const
{
    // A temporary object loads the delivery row and is never saved, so its edicaoPessoa argument
    // has no effect here. The old fields are copied; without a stored row they are zeros and empty
    // texts.
    const TRojEndereco entrega(FIDPessoa, true, 0, 1);
    TEndEntrega end;
    end.entIDEndereco = entrega.oldIDEndereco;
    end.entIDTPLogradouro = entrega.oldIDTPLogradouro;
    end.entIDMunicipio = entrega.oldIDMunicipio;
    end.entIDLogra = entrega.oldIDLogra;
    end.entTPEndEscolha = entrega.oldTPEndEscolha;
    end.entComplemento = entrega.oldComplemento;
    end.entNREndereco = entrega.oldNREndereco;
    end.entBairro = entrega.oldBairro;
    end.entDSLogradouro = entrega.oldDSLogradouro;
    end.entCEP = entrega.oldCEP;
    return end;
}

// Records what a merge does to the delivery address, with the principal's values as current and
// the delivery row's as previous. If the principal street is "Rua A" and the delivery street "Rua
// B", "Logradouro Entrega" gets "Rua A" as current and "Rua B" as previous.
QString TRojEndereco::setMemoriaEntrega()
{
    const TEndEntrega ent = getOldEndEntrega();
    const QDateTime momento = Momento();
    QStringList falhas;
    const auto gravar = [&](const QString &campo, const QString &atual, const QString &anterior) {
        if (atual == anterior)
            return;
        const QString falha = FdmRojEndereco.dmRojPessoa().insMemoria(FIDPessoa, campo, atual, anterior, momento);
        if (!falha.isEmpty())
            falhas << falha;
    };
    if (FIDTPLogradouro != ent.entIDTPLogradouro)
        gravar(QStringLiteral("Tipo Logradouro Entrega"), FdmRojEndereco.getTPLogradouro(FIDTPLogradouro),
               FdmRojEndereco.getTPLogradouro(ent.entIDTPLogradouro));
    gravar(QStringLiteral("Logradouro Entrega"), FDSLogradouro, ent.entDSLogradouro);
    gravar(QStringLiteral("Número Endereço Entrega"), FNREndereco, ent.entNREndereco);
    gravar(QStringLiteral("Complemento Entrega"), FComplemento, ent.entComplemento);
    gravar(QStringLiteral("Bairro Entrega"), FBairro, ent.entBairro);
    if (FIDMunicipio != ent.entIDMunicipio)
        gravar(QStringLiteral("Municipio Entrega"), FdmRojEndereco.getDsMunicipio(FIDMunicipio),
               FdmRojEndereco.getDsMunicipio(ent.entIDMunicipio));
    gravar(QStringLiteral("CEP Entrega"), FCEP, ent.entCEP);
    if (FIDLogra != ent.entIDLogra)
        gravar(QStringLiteral("ID do Logradouro "), QString::number(FIDLogra), QString::number(ent.entIDLogra));
    if (FTPEndEscolha != ent.entTPEndEscolha)
        gravar(QStringLiteral("Tipo de Seleção de Endereço "), QString::number(FTPEndEscolha),
               QString::number(ent.entTPEndEscolha));
    return PessoasJuntarItens(falhas);
}

QString TRojEndereco::Delete()
{
    // Nothing stored counts as success. This also covers a delivery object that found a shared
    // row: its id is -1, so it leaves that row to the principal object.
    if (FIDEndereco <= 0)
        return QString();
    try {
        FdmRojEndereco.DeleteEndereco(FIDEndereco);
    } catch (const EBancoDados &e) {
        // A row still referenced elsewhere gets a text the clerk can understand; other database
        // errors keep their own message. No transaction is opened here, and TRojPessoa::Delete
        // supplies one.
        return e.Tipo() == EBancoDados::TTipo::Referenciado ? validateErroDelete(e.Mensagem()) : e.Mensagem();
    } catch (const EKoltErro &e) {
        return e.Mensagem();
    }
    return QString();
}

QString TRojEndereco::validateErroDelete(const QString &) const
{
    return QStringLiteral("O Endereço ") + getDescPrincipalEntrega() +
           QStringLiteral(" desta Pessoa está em uso em módulos do QELM e não pode ser excluido.");
}
