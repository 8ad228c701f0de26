-- Quillory's cloud database on PostgreSQL (15 or later).
--
-- A server administrator applies this file once, as the owner of the
-- database that is to hold the users' data:
--
--     psql -v ON_ERROR_STOP=1 -d DATABASE -f schema.sql
--
-- and then gives every Quillory user a login role of their own in the group
-- role quillory_user:
--
--     CREATE ROLE alice LOGIN PASSWORD '...' IN ROLE quillory_user;
--
-- Every row belongs to the role that wrote it (column owner), and row-level
-- security lets a role see and change only its own rows, whatever SQL it
-- sends. The tables are owned by the administrator, so the policies hold for
-- every user role. An optional byte limit per role lives in
-- quillory.quotas, which only the administrator writes.

BEGIN;

DO $$
BEGIN
    CREATE ROLE quillory_user NOLOGIN;
EXCEPTION WHEN duplicate_object THEN
    NULL;
END
$$;

CREATE SCHEMA quillory;
REVOKE ALL ON SCHEMA quillory FROM PUBLIC;
GRANT USAGE ON SCHEMA quillory TO quillory_user;

-- One sequence for the whole server: every change of a record, and every
-- deletion, takes the next number, so "changes since N" is one range scan.
CREATE SEQUENCE quillory.change_seq;
-- A zone made again after a removal is another incarnation: change tokens of
-- the earlier one no longer apply.
CREATE SEQUENCE quillory.zone_incarnation;
CREATE SEQUENCE quillory.asset_id;

CREATE TABLE quillory.zones (
    owner       name        NOT NULL DEFAULT current_user,
    zone_name   text        NOT NULL CHECK (length(zone_name) BETWEEN 1 AND 255),
    incarnation bigint      NOT NULL DEFAULT nextval('quillory.zone_incarnation'),
    created_at  timestamptz NOT NULL DEFAULT now(),
    PRIMARY KEY (owner, zone_name)
);

-- Zones their owner removed: asking for one of them says so, rather than
-- "not found".
CREATE TABLE quillory.removed_zones (
    owner      name        NOT NULL DEFAULT current_user,
    zone_name  text        NOT NULL,
    removed_at timestamptz NOT NULL DEFAULT now(),
    PRIMARY KEY (owner, zone_name)
);

CREATE TABLE quillory.records (
    owner       name        NOT NULL DEFAULT current_user,
    zone_name   text        NOT NULL,
    record_name text        NOT NULL CHECK (length(record_name) BETWEEN 1 AND 255),
    record_type text        NOT NULL CHECK (length(record_type) BETWEEN 1 AND 255),
    -- field name -> {"string": ...} | {"int64": ...} | {"double": ...}
    --             | {"date": ISO-8601} | {"asset": {"id": ..., "size": ...}}
    fields      jsonb       NOT NULL DEFAULT '{}',
    change_seq  bigint      NOT NULL DEFAULT nextval('quillory.change_seq'),
    modified_at timestamptz NOT NULL DEFAULT now(),
    PRIMARY KEY (owner, zone_name, record_name),
    FOREIGN KEY (owner, zone_name) REFERENCES quillory.zones ON DELETE CASCADE
);
CREATE INDEX records_changes ON quillory.records (owner, zone_name, change_seq);

-- Deleted records, so that other devices learn of the deletion.
CREATE TABLE quillory.tombstones (
    owner       name   NOT NULL DEFAULT current_user,
    zone_name   text   NOT NULL,
    record_name text   NOT NULL,
    record_type text   NOT NULL,
    change_seq  bigint NOT NULL DEFAULT nextval('quillory.change_seq'),
    PRIMARY KEY (owner, zone_name, record_name),
    FOREIGN KEY (owner, zone_name) REFERENCES quillory.zones ON DELETE CASCADE
);
CREATE INDEX tombstones_changes ON quillory.tombstones (owner, zone_name, change_seq);

-- File assets of records, stored in chunks so that an hour of audio streams
-- through in pieces and never has to sit in memory whole.
CREATE TABLE quillory.assets (
    owner       name   NOT NULL DEFAULT current_user,
    asset_id    bigint NOT NULL DEFAULT nextval('quillory.asset_id'),
    zone_name   text   NOT NULL,
    record_name text   NOT NULL,
    size        bigint NOT NULL CHECK (size >= 0),
    PRIMARY KEY (owner, asset_id),
    FOREIGN KEY (owner, zone_name) REFERENCES quillory.zones ON DELETE CASCADE
);
CREATE INDEX assets_of_record ON quillory.assets (owner, zone_name, record_name);

CREATE TABLE quillory.asset_chunks (
    owner    name    NOT NULL DEFAULT current_user,
    asset_id bigint  NOT NULL,
    chunk_no integer NOT NULL CHECK (chunk_no >= 0),
    data     bytea   NOT NULL,
    PRIMARY KEY (owner, asset_id, chunk_no),
    FOREIGN KEY (owner, asset_id) REFERENCES quillory.assets ON DELETE CASCADE
);
-- Audio does not compress; storing it as is saves the attempt.
ALTER TABLE quillory.asset_chunks ALTER COLUMN data SET STORAGE EXTERNAL;

CREATE TABLE quillory.quotas (
    role      name   PRIMARY KEY,
    max_bytes bigint NOT NULL CHECK (max_bytes >= 0)
);

-- Row-level security: a role sees and writes its own rows only.
DO $$
DECLARE
    t text;
BEGIN
    FOREACH t IN ARRAY ARRAY['zones', 'removed_zones', 'records', 'tombstones', 'assets',
                             'asset_chunks']
    LOOP
        EXECUTE format('ALTER TABLE quillory.%I ENABLE ROW LEVEL SECURITY', t);
        EXECUTE format('ALTER TABLE quillory.%I FORCE ROW LEVEL SECURITY', t);
        EXECUTE format('CREATE POLICY own_rows ON quillory.%I FOR ALL TO PUBLIC '
                       'USING (owner = current_user) WITH CHECK (owner = current_user)', t);
        EXECUTE format('GRANT SELECT, INSERT, UPDATE, DELETE ON quillory.%I TO quillory_user',
                       t);
    END LOOP;
END
$$;

ALTER TABLE quillory.quotas ENABLE ROW LEVEL SECURITY;
CREATE POLICY own_quota ON quillory.quotas FOR SELECT TO PUBLIC USING (role = current_user);
GRANT SELECT ON quillory.quotas TO quillory_user;

GRANT USAGE ON SEQUENCE quillory.change_seq, quillory.zone_incarnation, quillory.asset_id
    TO quillory_user;

-- The bytes a role keeps in assets against its quota; a save that would go
-- beyond it fails as a whole (SQLSTATE 53400, configuration limit exceeded).
CREATE FUNCTION quillory.enforce_quota() RETURNS trigger
LANGUAGE plpgsql AS $$
DECLARE
    limit_bytes bigint;
    used bigint;
BEGIN
    SELECT max_bytes INTO limit_bytes FROM quillory.quotas WHERE role = current_user;
    IF limit_bytes IS NULL THEN
        RETURN NULL;
    END IF;
    SELECT coalesce(sum(octet_length(data)), 0) INTO used
        FROM quillory.asset_chunks WHERE owner = current_user;
    IF used > limit_bytes THEN
        RAISE EXCEPTION 'quota of % bytes exceeded', limit_bytes USING ERRCODE = '53400';
    END IF;
    RETURN NULL;
END
$$;
CREATE CONSTRAINT TRIGGER assets_within_quota AFTER INSERT ON quillory.assets
    DEFERRABLE INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION quillory.enforce_quota();
-- The bytes are in the chunks, and a role can write those in statements of
-- its own (an empty asset first, its chunks later): every chunk written or
-- changed is counted too.
CREATE CONSTRAINT TRIGGER asset_chunks_within_quota AFTER INSERT OR UPDATE ON quillory.asset_chunks
    DEFERRABLE INITIALLY DEFERRED FOR EACH ROW EXECUTE FUNCTION quillory.enforce_quota();

-- Which server and database this is, so that a client notices when the same
-- account name points somewhere else. Runs as the administrator, since the
-- control data is not readable by ordinary roles.
CREATE FUNCTION quillory.server_identity() RETURNS text
LANGUAGE sql STABLE SECURITY DEFINER SET search_path = pg_catalog AS $$
    SELECT (SELECT system_identifier::text FROM pg_control_system()) || '/' || current_database()
$$;
REVOKE ALL ON FUNCTION quillory.server_identity() FROM PUBLIC;
GRANT EXECUTE ON FUNCTION quillory.server_identity() TO quillory_user;
REVOKE ALL ON FUNCTION quillory.enforce_quota() FROM PUBLIC;
GRANT EXECUTE ON FUNCTION quillory.enforce_quota() TO quillory_user;

COMMIT;
