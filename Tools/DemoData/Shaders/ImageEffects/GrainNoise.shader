// Grain from a tiling noise texture laid over the image as a grid of quads (unit 0 the tile's
// random offset, unit 1 the place inside the tile). The grain (noise - 0.5) x 2 x
// "_GrainIntensities" is weighed by brightness: "_GrainLevels" (overall, dark, bright) through
// "_GrainMidGrey" (mid, 1 / (1 - mid), -1 / mid). Pass 0 draws it over the image; pass 2 draws
// the grain alone, biased by 0.5, into a smaller target; pass 1 adds that target over the image.
Shader "Hidden/ImageEffects/GrainNoise" {
	Properties {
		_MainTex ("Base (RGB)", 2D) = "white" {}
	}
	SubShader {
		Pass {
			ZTest Always Cull Off ZWrite Off
			Fog { Mode Off }
			Program "vp" {
				SubProgram "gles " {
					Keywords { }
					Bind "vertex" Vertex
					Bind "texcoord" TexCoord0
					Bind "texcoord1" TexCoord1
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesMultiTexCoord0;
attribute vec4 _glesMultiTexCoord1;
uniform highp mat4 glstate_matrix_mvp;
varying highp vec2 xlv_TEXCOORD0;
varying highp vec2 xlv_TEXCOORD1;
varying highp vec2 xlv_TEXCOORD2;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesVertex.xy;
  xlv_TEXCOORD1 = _glesMultiTexCoord0.xy;
  xlv_TEXCOORD2 = _glesMultiTexCoord1.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform sampler2D _NoiseTex;
uniform highp vec4 _GrainIntensities;
uniform highp vec4 _GrainTiling;
uniform highp vec4 _GrainMidGrey;
uniform highp vec4 _GrainLevels;
varying highp vec2 xlv_TEXCOORD0;
varying highp vec2 xlv_TEXCOORD1;
varying highp vec2 xlv_TEXCOORD2;
void main ()
{
  lowp vec4 c = texture2D (_MainTex, xlv_TEXCOORD0);
  highp vec2 tile = xlv_TEXCOORD2 / 64.0;
  lowp vec3 n = vec3 (texture2D (_NoiseTex, xlv_TEXCOORD1 + tile * _GrainTiling.x).r,
                      texture2D (_NoiseTex, xlv_TEXCOORD1 + tile * _GrainTiling.y).g,
                      texture2D (_NoiseTex, xlv_TEXCOORD1 + tile * _GrainTiling.z).b);
  if (_GrainTiling.x == _GrainTiling.y && _GrainTiling.y == _GrainTiling.z && _GrainIntensities.x == _GrainIntensities.y)
    n = vec3 (n.r);
  highp vec3 g = (n - 0.5) * 2.0 * _GrainIntensities.rgb;
  highp float l = dot (c.rgb, vec3 (0.22, 0.707, 0.071));
  highp float dark = clamp (1.0 + l * _GrainMidGrey.z, 0.0, 1.0);
  highp float bright = clamp ((l - _GrainMidGrey.x) * _GrainMidGrey.y, 0.0, 1.0);
  highp float w = _GrainLevels.x + _GrainLevels.y * dark + _GrainLevels.z * bright;
  gl_FragColor = vec4 (c.rgb + g * w, c.a);
}
#endif"
				}
				SubProgram "gles3 " {
					Keywords { }
					Bind "vertex" Vertex
					Bind "texcoord" TexCoord0
					Bind "texcoord1" TexCoord1
"!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec4 _glesMultiTexCoord0;
in vec4 _glesMultiTexCoord1;
uniform highp mat4 glstate_matrix_mvp;
out highp vec2 xlv_TEXCOORD0;
out highp vec2 xlv_TEXCOORD1;
out highp vec2 xlv_TEXCOORD2;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesVertex.xy;
  xlv_TEXCOORD1 = _glesMultiTexCoord0.xy;
  xlv_TEXCOORD2 = _glesMultiTexCoord1.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform sampler2D _NoiseTex;
uniform highp vec4 _GrainIntensities;
uniform highp vec4 _GrainTiling;
uniform highp vec4 _GrainMidGrey;
uniform highp vec4 _GrainLevels;
in highp vec2 xlv_TEXCOORD0;
in highp vec2 xlv_TEXCOORD1;
in highp vec2 xlv_TEXCOORD2;
out mediump vec4 _glesFragColor;
void main ()
{
  lowp vec4 c = texture (_MainTex, xlv_TEXCOORD0);
  highp vec2 tile = xlv_TEXCOORD2 / 64.0;
  lowp vec3 n = vec3 (texture (_NoiseTex, xlv_TEXCOORD1 + tile * _GrainTiling.x).r,
                      texture (_NoiseTex, xlv_TEXCOORD1 + tile * _GrainTiling.y).g,
                      texture (_NoiseTex, xlv_TEXCOORD1 + tile * _GrainTiling.z).b);
  if (_GrainTiling.x == _GrainTiling.y && _GrainTiling.y == _GrainTiling.z && _GrainIntensities.x == _GrainIntensities.y)
    n = vec3 (n.r);
  highp vec3 g = (n - 0.5) * 2.0 * _GrainIntensities.rgb;
  highp float l = dot (c.rgb, vec3 (0.22, 0.707, 0.071));
  highp float dark = clamp (1.0 + l * _GrainMidGrey.z, 0.0, 1.0);
  highp float bright = clamp ((l - _GrainMidGrey.x) * _GrainMidGrey.y, 0.0, 1.0);
  highp float w = _GrainLevels.x + _GrainLevels.y * dark + _GrainLevels.z * bright;
  _glesFragColor = vec4 (c.rgb + g * w, c.a);
}
#endif"
				}
			}
			Program "fp" {
				SubProgram "gles " { Keywords { } "!!GLES" }
				SubProgram "gles3 " { Keywords { } "!!GLES3" }
			}
		}
		Pass {
			ZTest Always Cull Off ZWrite Off
			Fog { Mode Off }
			Program "vp" {
				SubProgram "gles " {
					Keywords { }
					Bind "vertex" Vertex
					Bind "texcoord" TexCoord0
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
varying highp vec2 xlv_TEXCOORD0;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform sampler2D _NoiseTex;
uniform highp vec4 _GrainIntensities;
uniform highp vec4 _GrainTiling;
uniform highp vec4 _GrainMidGrey;
uniform highp vec4 _GrainLevels;
varying highp vec2 xlv_TEXCOORD0;
void main ()
{
  lowp vec4 c = texture2D (_MainTex, xlv_TEXCOORD0);
  highp vec3 g = (texture2D (_NoiseTex, xlv_TEXCOORD0).rgb - 0.5) * 2.0;
  highp float l = dot (c.rgb, vec3 (0.22, 0.707, 0.071));
  highp float dark = clamp (1.0 + l * _GrainMidGrey.z, 0.0, 1.0);
  highp float bright = clamp ((l - _GrainMidGrey.x) * _GrainMidGrey.y, 0.0, 1.0);
  highp float w = _GrainLevels.x + _GrainLevels.y * dark + _GrainLevels.z * bright;
  gl_FragColor = vec4 (c.rgb + g * w, c.a);
}
#endif"
				}
				SubProgram "gles3 " {
					Keywords { }
					Bind "vertex" Vertex
					Bind "texcoord" TexCoord0
"!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec4 _glesMultiTexCoord0;
uniform highp mat4 glstate_matrix_mvp;
out highp vec2 xlv_TEXCOORD0;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform sampler2D _NoiseTex;
uniform highp vec4 _GrainIntensities;
uniform highp vec4 _GrainTiling;
uniform highp vec4 _GrainMidGrey;
uniform highp vec4 _GrainLevels;
in highp vec2 xlv_TEXCOORD0;
out mediump vec4 _glesFragColor;
void main ()
{
  lowp vec4 c = texture (_MainTex, xlv_TEXCOORD0);
  highp vec3 g = (texture (_NoiseTex, xlv_TEXCOORD0).rgb - 0.5) * 2.0;
  highp float l = dot (c.rgb, vec3 (0.22, 0.707, 0.071));
  highp float dark = clamp (1.0 + l * _GrainMidGrey.z, 0.0, 1.0);
  highp float bright = clamp ((l - _GrainMidGrey.x) * _GrainMidGrey.y, 0.0, 1.0);
  highp float w = _GrainLevels.x + _GrainLevels.y * dark + _GrainLevels.z * bright;
  _glesFragColor = vec4 (c.rgb + g * w, c.a);
}
#endif"
				}
			}
			Program "fp" {
				SubProgram "gles " { Keywords { } "!!GLES" }
				SubProgram "gles3 " { Keywords { } "!!GLES3" }
			}
		}
		Pass {
			ZTest Always Cull Off ZWrite Off
			Fog { Mode Off }
			Program "vp" {
				SubProgram "gles " {
					Keywords { }
					Bind "vertex" Vertex
					Bind "texcoord" TexCoord0
					Bind "texcoord1" TexCoord1
"!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesMultiTexCoord0;
attribute vec4 _glesMultiTexCoord1;
uniform highp mat4 glstate_matrix_mvp;
varying highp vec2 xlv_TEXCOORD0;
varying highp vec2 xlv_TEXCOORD1;
varying highp vec2 xlv_TEXCOORD2;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesVertex.xy;
  xlv_TEXCOORD1 = _glesMultiTexCoord0.xy;
  xlv_TEXCOORD2 = _glesMultiTexCoord1.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform sampler2D _NoiseTex;
uniform highp vec4 _GrainIntensities;
uniform highp vec4 _GrainTiling;
uniform highp vec4 _GrainMidGrey;
uniform highp vec4 _GrainLevels;
varying highp vec2 xlv_TEXCOORD0;
varying highp vec2 xlv_TEXCOORD1;
varying highp vec2 xlv_TEXCOORD2;
void main ()
{
  highp vec2 tile = xlv_TEXCOORD2 / 64.0;
  lowp vec3 n = vec3 (texture2D (_NoiseTex, xlv_TEXCOORD1 + tile * _GrainTiling.x).r,
                      texture2D (_NoiseTex, xlv_TEXCOORD1 + tile * _GrainTiling.y).g,
                      texture2D (_NoiseTex, xlv_TEXCOORD1 + tile * _GrainTiling.z).b);
  if (_GrainTiling.x == _GrainTiling.y && _GrainTiling.y == _GrainTiling.z && _GrainIntensities.x == _GrainIntensities.y)
    n = vec3 (n.r);
  highp vec3 g = (n - 0.5) * 2.0 * _GrainIntensities.rgb;
  gl_FragColor = vec4 (g * 0.5 + 0.5, 1.0);
}
#endif"
				}
				SubProgram "gles3 " {
					Keywords { }
					Bind "vertex" Vertex
					Bind "texcoord" TexCoord0
					Bind "texcoord1" TexCoord1
"!!GLES3
#version 300 es
#ifdef VERTEX
in vec4 _glesVertex;
in vec4 _glesMultiTexCoord0;
in vec4 _glesMultiTexCoord1;
uniform highp mat4 glstate_matrix_mvp;
out highp vec2 xlv_TEXCOORD0;
out highp vec2 xlv_TEXCOORD1;
out highp vec2 xlv_TEXCOORD2;
void main ()
{
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesVertex.xy;
  xlv_TEXCOORD1 = _glesMultiTexCoord0.xy;
  xlv_TEXCOORD2 = _glesMultiTexCoord1.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform sampler2D _NoiseTex;
uniform highp vec4 _GrainIntensities;
uniform highp vec4 _GrainTiling;
uniform highp vec4 _GrainMidGrey;
uniform highp vec4 _GrainLevels;
in highp vec2 xlv_TEXCOORD0;
in highp vec2 xlv_TEXCOORD1;
in highp vec2 xlv_TEXCOORD2;
out mediump vec4 _glesFragColor;
void main ()
{
  highp vec2 tile = xlv_TEXCOORD2 / 64.0;
  lowp vec3 n = vec3 (texture (_NoiseTex, xlv_TEXCOORD1 + tile * _GrainTiling.x).r,
                      texture (_NoiseTex, xlv_TEXCOORD1 + tile * _GrainTiling.y).g,
                      texture (_NoiseTex, xlv_TEXCOORD1 + tile * _GrainTiling.z).b);
  if (_GrainTiling.x == _GrainTiling.y && _GrainTiling.y == _GrainTiling.z && _GrainIntensities.x == _GrainIntensities.y)
    n = vec3 (n.r);
  highp vec3 g = (n - 0.5) * 2.0 * _GrainIntensities.rgb;
  _glesFragColor = vec4 (g * 0.5 + 0.5, 1.0);
}
#endif"
				}
			}
			Program "fp" {
				SubProgram "gles " { Keywords { } "!!GLES" }
				SubProgram "gles3 " { Keywords { } "!!GLES3" }
			}
		}
	}
	Fallback Off
}
