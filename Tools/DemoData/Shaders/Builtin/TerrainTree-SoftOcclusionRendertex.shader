// A terrain tree drawn into the imposter texture: its colour and texture where the alpha passes the
// cut-off, opaque there so that billboards keep exactly those pixels. Unlit, both sides.
Shader "Hidden/Nature/Soft Occlusion Rendertex" {
	Properties {
		_Color ("Main Color", Color) = (1, 1, 1, 1)
		_MainTex ("Base (RGB) Alpha (A)", 2D) = "white" {}
		_Cutoff ("Alpha cutoff", Range (0, 1)) = 0.3
	}
	SubShader {
		Tags { "Queue" = "Transparent-99" "IgnoreProjector" = "True" }
		Pass {
			Cull Off
			Lighting Off
			Program "vp" {
				SubProgram "gles " {
					Keywords { }
					Bind "vertex" Vertex
					Bind "texcoord" TexCoord0
					Vector 0 [_Color]
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _TerrainEngineBendTree;
uniform lowp vec4 _Color;
varying mediump vec2 xlv_TEXCOORD0;
varying lowp vec4 xlv_COLOR;
void main ()
{
  // The tree upright and whole at the origin, as the imposter camera takes its picture.
  highp vec4 pos = _TerrainEngineBendTree * vec4 (_glesVertex.xyz, 1.0);
  gl_Position = glstate_matrix_mvp * pos;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
  xlv_COLOR = _Color;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp float _Cutoff;
varying mediump vec2 xlv_TEXCOORD0;
varying lowp vec4 xlv_COLOR;
void main ()
{
  lowp vec4 c = texture2D (_MainTex, xlv_TEXCOORD0) * xlv_COLOR;
  if (c.a < _Cutoff)
    discard;
  gl_FragColor = vec4 (c.rgb, 1.0);
}
#endif"
				}
				SubProgram "gles3 " {
					Keywords { }
					Bind "vertex" Vertex
					Bind "texcoord" TexCoord0
					Vector 0 [_Color]
"!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
uniform highp mat4 _TerrainEngineBendTree;
uniform lowp vec4 _Color;
out mediump vec2 xlv_TEXCOORD0;
out lowp vec4 xlv_COLOR;
void main ()
{
  // The tree upright and whole at the origin, as the imposter camera takes its picture.
  highp vec4 pos = _TerrainEngineBendTree * vec4 (_glesVertex.xyz, 1.0);
  gl_Position = glstate_matrix_mvp * pos;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
  xlv_COLOR = _Color;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform lowp float _Cutoff;
in mediump vec2 xlv_TEXCOORD0;
in lowp vec4 xlv_COLOR;
out mediump vec4 _glesFragColor;
void main ()
{
  lowp vec4 c = texture (_MainTex, xlv_TEXCOORD0) * xlv_COLOR;
  if (c.a < _Cutoff)
    discard;
  _glesFragColor = vec4 (c.rgb, 1.0);
}
#endif"
				}
			}
			Program "fp" {
				SubProgram "gles " { Keywords { } SetTexture 0 [_MainTex] 2D "!!GLES" }
				SubProgram "gles3 " { Keywords { } SetTexture 0 [_MainTex] 2D "!!GLES3" }
			}
		}
	}
}
